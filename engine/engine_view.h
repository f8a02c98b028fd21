#pragma once

#include "engine/engine_export.h"

#include <QPointer>
#include <QWidget>

// The widget the engine draws into: it holds the application's root widget and keeps it filling
// the whole area.
class ENGINE_EXPORT EngineView : public QWidget {
    Q_OBJECT
public:
    explicit EngineView(QWidget* parent = nullptr);

    void setRootWidget(QWidget* root);
    QWidget* rootWidget() const { return root_; }

private:
    QPointer<QWidget> root_;
};
