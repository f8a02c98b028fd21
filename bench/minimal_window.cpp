// The smallest Qt Widgets program that paints a page like IVRA's first one: a window of the same size
// with one label. The start-up benchmark compares IVRA with it.

#include "engine/first_frame_probe.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal"));
    window.setGeometry(10, 10, 1280, 720);
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("IVRA"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    FirstFrameProbe::installFromEnvironment(&window);
    window.show();
    return QApplication::exec();
}
