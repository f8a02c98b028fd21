#pragma once

#include <QWidget>

// Marks a page shown inside another screen, so that its app bar behaves as part of the host screen.
class EmbeddedPage : public QWidget {
    Q_OBJECT
public:
    explicit EmbeddedPage(QWidget* page, QWidget* parent = nullptr);
    // True when `widget` lies inside an EmbeddedPage.
    static bool of(const QWidget* widget);
};
