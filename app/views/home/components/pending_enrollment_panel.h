#pragma once

// The modules paired on the LAN that wait to be claimed into the account: one card each with its
// progress or outcome, and a card of its own when the queue could not be saved or restored.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class AppButton;
class PendingEnrollmentService;
class QVBoxLayout;
struct EnrollmentSetup;
enum class EnrollmentSetupState;

// One queued module: the state's icon, the name over the headline, the body and the buttons. A new
// state builds the card's content again (its buttons differ); a new name or a language switch puts
// the texts in the widgets it has.
class _PendingEnrollmentCard : public QWidget {
    Q_OBJECT
public:
    _PendingEnrollmentCard(PendingEnrollmentService& service, const EnrollmentSetup& setup, QWidget* parent = nullptr);
    void setSetup(const EnrollmentSetup& setup);

    QString mid() const { return mid_; }
    QString headline() const;
    QString body() const;
    // The buttons shown now, by their labels' object names: "Retry", "Cancel", "OK".
    AppButton* button(const QString& name) const;

    static QString headlineFor(EnrollmentSetupState state);
    static QString bodyFor(EnrollmentSetupState state);

protected:
    void changeEvent(QEvent* event) override;

private:
    void build(const EnrollmentSetup& setup);
    void retranslate();

    PendingEnrollmentService& service_;
    QString mid_;
    std::optional<EnrollmentSetupState> state_;
    QWidget* content_ = nullptr;
};

class PendingEnrollmentPanel : public QWidget {
    Q_OBJECT
public:
    explicit PendingEnrollmentPanel(PendingEnrollmentService& service, QWidget* parent = nullptr);

    // The storage card (null while storage works) and the cards in the list's order.
    QWidget* storageCard() const { return storageCard_; }
    QList<_PendingEnrollmentCard*> cards() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void retranslate();

    PendingEnrollmentService& service_;
    QVBoxLayout* layout_;
    QWidget* storageCard_ = nullptr;
    QHash<QString, QPointer<_PendingEnrollmentCard>> cards_;
};
