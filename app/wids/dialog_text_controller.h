#pragma once

// Keeps the text of a field alive while the content around it is built again: the content is built
// by a builder from this component and one TextController, created at the first build and kept
// (and disposed) with the component.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class TextController;
class QVBoxLayout;

class DialogTextController : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*(QWidget* context, TextController* controller)>;

    DialogTextController(const QString& initialText, Builder builder, QWidget* parent = nullptr);

    // Builds the content again (the old content goes); the controller and its text stay.
    void rebuild();
    TextController* controller() const { return controller_; }
    QWidget* content() const { return content_; }

private:
    QString initialText_;
    Builder builder_;
    TextController* controller_ = nullptr;  // a child: disposed with this component
    QPointer<QWidget> content_;
    QVBoxLayout* layout_;
};
