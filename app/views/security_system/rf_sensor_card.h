#pragma once

// The display pieces of the security entries screen: the card of one entry, the panel shown while a
// module has none, the banner of a code wait and the connection-error banner. They hold no state;
// every action is the screen's.

#include "models/security_sensor.h"
#include "theme/color_scheme.h"
#include "wids/in_place_setters.h"

#include <QCoreApplication>
#include <QString>
#include <QWidget>

#include <functional>

class AppCard;

// Icon and colour of an entry kind, shared by the cards, sections, sheets and editor.
struct SecurityKindLook {
    static QString icon(SSSensorType type);
    static QColor colour(SSSensorType type, const ColorScheme& scheme);
};

class RFSensorCard : public QWidget {
    Q_OBJECT
public:
    RFSensorCard(SSSensor entry, std::function<void()> onEdit, std::function<void()> onDelete, bool highlighted,
                 QWidget* parent = nullptr);

    // The second line: zone, input and zone, or command.
    static QString _subtitle(const SSSensor& entry);
    // The third line ("Code: 123"), empty for wired entries and entries without a code.
    static QString codeLine(const SSSensor& entry);

    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    // The texts shown, top to bottom.
    QStringList texts() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();
    // Its texts, set again in place on a change of language (a focused delete button stays).
    InPlaceSetters texts_;

    SSSensor entry_;
    bool highlighted_ = false;
    AppCard* card_ = nullptr;
    QWidget* iconBox_ = nullptr;
};

// The panel and banners below take their texts again in place on a change of language, as the card does.
class RFSensorsEmptyState : public QWidget {
    Q_OBJECT
public:
    explicit RFSensorsEmptyState(std::function<void()> onAdd, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    InPlaceSetters texts_;
};

class RFCodeWaitingBanner : public QWidget {
    Q_OBJECT
public:
    explicit RFCodeWaitingBanner(std::function<void()> onCancel, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    InPlaceSetters texts_;
};

class RFConnectionErrorBanner : public QWidget {
    Q_OBJECT
public:
    explicit RFConnectionErrorBanner(std::function<void()> onRetry, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    InPlaceSetters texts_;
};
