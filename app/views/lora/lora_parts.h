#pragma once

// Pieces the three LoRa screens share: a titled card of rows, the chevron that points to the reading
// end, and the row of one radio link.

#include "models/lora_m.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

// A card with its title in capitals above its rows.
class LoRaSection : public QWidget {
    Q_OBJECT
public:
    explicit LoRaSection(const QString& title, QWidget* parent = nullptr);
    QVBoxLayout* rows() const { return rows_; }
    // Removes every row.
    void clear();

private:
    QVBoxLayout* rows_;
};

// A 15 px chevron towards the reading end (to the left in Persian and Arabic).
QLabel* loraChevron();

// One radio link: a dot in the status colour, the node's name over the status line (or the status
// line alone), and a chevron when it can be opened. Object name "lora-link-<node>".
class LoRaLinkRow : public QWidget {
    Q_OBJECT
public:
    LoRaLinkRow(const LoRaLinkM& link, std::optional<int> signal, qint64 ageMs, std::function<void()> onTap, bool showTitle,
                QWidget* parent = nullptr);
    // "Connected · Signal 50% · Heard 2 min ago" and its parts, as the row shows them.
    static QString statusLine(const LoRaLinkM& link, std::optional<int> signal, qint64 ageMs);
    QString title() const;
    // A new reading of the same link with the same state colour: the status line changes in place.
    void setReading(const LoRaLinkM& link, std::optional<int> signal, qint64 ageMs);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onTap_;
    QLabel* title_ = nullptr;
    QLabel* status_ = nullptr;
};
