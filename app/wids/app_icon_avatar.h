#pragma once

#include <QString>
#include <QWidget>

enum class SchemeTone { primary, secondary, tertiary };

// A circle 40 across with the icon centred: the tone's container colour when active, the highest
// surface container (outlined when asked) when not; an optional status dot at the bottom end corner.
// An empty icon draws the circle alone.
class AppIconAvatar : public QWidget {
    Q_OBJECT
public:
    AppIconAvatar(const QString& icon, SchemeTone tone = SchemeTone::primary, bool active = false, bool statusDot = false,
                  bool outlinedWhenInactive = false, QWidget* parent = nullptr);
    void setActive(bool active);
    bool isActive() const { return active_; }
    QSize sizeHint() const override { return {42, 42}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
    SchemeTone tone_;
    bool active_;
    bool statusDot_;
    bool outlined_;
};
