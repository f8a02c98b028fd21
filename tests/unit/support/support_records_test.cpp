// The support records read from the cloud's replies, the modules a support form offers, and the
// support texts (sizes, dates, states, categories) in the app's languages.

#include "l10n/app_localizations.h"
#include "models/module_config.h"
#include "platform/json.h"
#include "print_qstring.h"
#include "services/support/support_device_options.h"
#include "services/support/support_texts.h"
#include "services/support_records.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTimeZone>

#include <nlohmann/json.hpp>

namespace detail_support_records_test {

Json json(const char* text) { return parseJson(QByteArray(text)); }

// A name of nullopt means that none is known; a blank name is a separate case, which the tests
// also pass in.
SupportDeviceOption option(const char* mid, std::optional<QString> name, bool account) {
    return SupportDeviceOption{QString::fromUtf8(mid), std::move(name), account};
}

// Sets the id and the name and leaves the rest of the configuration at its defaults.
ConfigM config(const char* mid, std::optional<QString> name = std::nullopt) {
    ConfigM c;
    c.mid = QString::fromUtf8(mid);
    c.nodeName = std::move(name);
    return c;
}

// Writes the options as "id|name", with "-" for a missing name and "|a" for an account module,
// joined by commas. One string comparison thus covers content, count and order. Ids and names are
// printed as they are, so stray blanks show.
QString listed(const QList<SupportDeviceOption>& options) {
    QStringList items;
    for (const SupportDeviceOption& o : options)
        items.append(o.mid + QLatin1Char('|') + o.name.value_or(QStringLiteral("-")) + (o.accountDevice ? QStringLiteral("|a") : QString()));
    return items.join(QLatin1Char(','));
}

// Covers how account modules and local ones are joined into one list, and when a name is worth
// showing beside the id.
TEST(SupportDeviceOptions, MergeAndOrder) {
    struct Case {
        const char* what;
        QList<SupportDeviceOption> account;
        QList<ConfigM> local;
        const char* expected;
    };
    // Ids are compared without case or surrounding blanks, so "ab12" finds "AB12" and " c1 " finds
    // "C1", and the entry already listed keeps its spelling. A local name is trimmed and fills a
    // gap but does not replace an account name. Between two account entries the later one wins as
    // a whole, which is why "m1 " is expected with its blank.
    const Case cases[] = {
        {"an account module without a name takes the local name", {option("AB12", std::nullopt, true)},
         {config("ab12", QStringLiteral(" Pump house "))}, "AB12|Pump house|a"},
        {"an account name stays", {option("AB12", QStringLiteral("Well"), true)}, {config("ab12", QStringLiteral("Pump"))}, "AB12|Well|a"},
        {"the second local name fills the first's gap", {}, {config("C1"), config(" c1 ", QStringLiteral("Shed"))}, "C1|Shed"},
        {"a blank id is left out", {}, {config("   ", QStringLiteral("Ghost"))}, ""},
        {"account first, then by label without case", {option("B", QStringLiteral("Beta"), true), option("A", QStringLiteral("Alpha"), true)},
         {config("x", QStringLiteral("alpha"))}, "A|Alpha|a,B|Beta|a,x|alpha"},
        {"a later account duplicate replaces the earlier in place", {option("M1", QStringLiteral("Old"), true), option("m1 ", QStringLiteral("New"), true)},
         {}, "m1 |New|a"},
        {"a name that is the id sorts by the id", {}, {config("zz", QStringLiteral("ZZ")), config("yy", QStringLiteral("Zebra"))}, "yy|Zebra,zz|ZZ"},
    };
    for (const Case& c : cases) EXPECT_EQ(listed(mergeSupportDeviceOptions(c.account, c.local)), QString::fromUtf8(c.expected)) << c.what;
    // No display name is given when the trimmed name is the id in another case, since it would
    // show the same thing twice. A blank name counts as none.
    EXPECT_EQ(option("ab", QStringLiteral(" AB "), false).displayName(), std::nullopt);
    EXPECT_EQ(option("ab", QStringLiteral("  "), false).displayName(), std::nullopt);
    EXPECT_EQ(option("ab", QStringLiteral(" Gate "), false).displayName(), QStringLiteral("Gate"));
}

TEST(SupportRecords, RepliesAndPredicates) {
    // Entries with an empty or absent id are dropped, which leaves one ticket of three. The total
    // is read from the reply, here from text, and is not the number of tickets kept.
    const SupportTicketList list = SupportTicketList::fromJson(json(R"({"data":[{"id":"t1","status":"open"},{"id":""},{"subject":"x"}],"total":"12"})"));
    ASSERT_EQ(list.tickets.size(), 1);
    EXPECT_EQ(list.tickets[0].id, "t1");
    EXPECT_EQ(list.total, 12);
    // A map where the list should be gives an empty list, not one ticket.
    EXPECT_TRUE(SupportTicketList::fromJson(json(R"({"data":{"id":"t1"}})")).tickets.isEmpty());

    // A null state reads as "report_created", so the receipt has a state even when the reply names
    // none.
    const SupportDiagnosticReceipt bare = SupportDiagnosticReceipt::fromJson(json(R"({"state":null})"));
    EXPECT_EQ(bare.state, "report_created");
    EXPECT_EQ(bare.ticketId, std::nullopt);
    EXPECT_EQ(SupportDiagnosticReceipt::fromJson(json(R"({"state":"linked","ticketId":"T-9"})")).ticketId, "T-9");

    // The text "0x10" is read as hexadecimal, hence 16. A null sequence stays absent and does not
    // become 0.
    const SupportTicketCommand command = SupportTicketCommand::fromJson(json(R"({"ticket":{"id":"t2"},"messageId":"0x10","messageSequence":null})"));
    EXPECT_EQ(command.ticket.id, "t2");
    EXPECT_EQ(command.messageId, 16);
    EXPECT_EQ(command.messageSequence, std::nullopt);
    EXPECT_TRUE(SupportSnapshotReceipt::fromJson(json(R"({"replayed":true})")).replayed);
    // The text "true" is not accepted in place of the JSON boolean.
    EXPECT_FALSE(SupportSnapshotReceipt::fromJson(json(R"({"replayed":"true"})")).replayed);

    SupportTicket ticket = SupportTicket::fromJson(json(R"({"id":"t","status":"open","responseState":"waiting_for_customer"})"));
    EXPECT_TRUE(ticket.isActive());
    EXPECT_TRUE(ticket.needsCustomerReply());
    // The same words as before, but now in the status: whether a reply is needed follows
    // responseState, not status.
    ticket = SupportTicket::fromJson(json(R"({"id":"t","status":"waiting_for_customer","responseState":"none"})"));
    EXPECT_FALSE(ticket.needsCustomerReply());
    for (const char* closed : {"resolved", "closed"}) {
        // The predicate looks at the field when it is called, so changing the status of a parsed
        // ticket is enough.
        ticket.status = QString::fromLatin1(closed);
        EXPECT_FALSE(ticket.isActive()) << closed;
    }
    EXPECT_TRUE(SupportMessage::fromJson(json(R"({"authorType":"external_customer"})")).isCustomer());
    EXPECT_FALSE(SupportMessage::fromJson(json(R"({"authorType":"agent"})")).isCustomer());
}

TEST(SupportTexts, SizesStatesAndCategories) {
    // The unit is chosen after rounding. 1048524 bytes are 1023.949 KB and print as 1023.9 KB,
    // while 1048575 bytes are 1023.999 KB, which would round to 1024.0 KB and so move up to 1.0
    // MB. Below 1024 the bytes are printed whole.
    const std::pair<qint64, const char*> sizes[] = {{0, "0 B"},          {1023, "1023 B"},      {1024, "1.0 KB"},
                                                    {1536, "1.5 KB"},    {1048524, "1023.9 KB"}, {1048575, "1.0 MB"},
                                                    {1048576, "1.0 MB"}, {5767168, "5.5 MB"}};
    for (const auto& [bytes, text] : sizes) EXPECT_EQ(supportFormatBytes(bytes), QString::fromLatin1(text)) << bytes;

    // The labels take no language argument and follow the installed one, so it has to be set
    // before they are asked for.
    installAppLanguage(QStringLiteral("en"));
    EXPECT_EQ(supportStatusLabel("new"), "Received");
    EXPECT_EQ(supportStatusLabel("waiting_for_customer"), "Waiting for you");
    // A status without a text of its own is shown with its underscores turned into blanks.
    EXPECT_EQ(supportStatusLabel("on_hold"), "on hold");
    // A known category key gets the app's own text and the name in the record is ignored; an
    // unknown key such as "billing" shows that name.
    EXPECT_EQ(localizedSupportCategoryName({"device", "Hardware", "high"}), "Device problem");
    EXPECT_EQ(localizedSupportCategoryName({"billing", "Invoices", "normal"}), "Invoices");
    // Every known text has its own words in the other three languages.
    const QStringList statuses = {"new", "open", "waiting_for_customer", "resolved", "closed"};
    QStringList english;
    // Collected while English is still installed; the loop below switches the language and
    // compares against these.
    for (const QString& status : statuses) english.append(supportStatusLabel(status));
    for (const char* language : {"fa", "de", "ar"}) {
        installAppLanguage(QString::fromLatin1(language));
        // A missing translation that fell back to English would be equal here and fail, with the
        // language named in the message.
        for (qsizetype i = 0; i < statuses.size(); ++i) EXPECT_NE(supportStatusLabel(statuses[i]), english[i]) << language;
        EXPECT_NE(localizedSupportCategoryName({"general", "General", "normal"}), "General help") << language;
    }
    // The installed language is shared by the whole process, so English is put back for the tests
    // that follow.
    installAppLanguage(QStringLiteral("en"));
}

// supportDateTime gives day, month and time without the year; supportDate gives the year without
// the time. The default locale is set to suit the language before the English, German and Arabic
// calls.
TEST(SupportTexts, DatesInEveryLanguage) {
    // 21 March 2025, 15:07 local time: 1 Farvardin 1404.
    const QDateTime at(QDate(2025, 3, 21), QTime(15, 7), Qt::LocalTime);
    EXPECT_EQ(supportDateTime(at, "fa"), QStringLiteral("۱ فروردین، ۱۵:۰۷"));
    EXPECT_EQ(supportDate(at, "fa"), QStringLiteral("۱ فروردین ۱۴۰۴"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Some locale data puts a narrow no-break space, U+202F, before PM. Replacing it lets one
    // expected text serve for both forms.
    EXPECT_EQ(supportDateTime(at, "en").replace(QChar(0x202F), QLatin1Char(' ')), QStringLiteral("Mar 21 3:07 PM"));
    EXPECT_EQ(supportDate(at, "en"), QStringLiteral("Mar 21, 2025"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(supportDateTime(at, "de"), QStringLiteral("21. März 15:07"));
    EXPECT_EQ(supportDate(at, "de"), QStringLiteral("21. März 2025"));
    // Arabic: the Gregorian month by its Arabic name, in Arabic-Indic digits.
    QLocale::setDefault(QLocale(QLocale::Arabic));
    // The checks look for parts of the text, so the punctuation and day-period mark of the locale
    // data are left open.
    for (const QString& shown : {supportDateTime(at, "ar"), supportDate(at, "ar")}) {
        EXPECT_TRUE(shown.contains(QStringLiteral("٢١ مارس"))) << shown.toStdString();
        // The day is 21 in both texts, so a Latin 2 would show that the digits had not been
        // converted.
        EXPECT_FALSE(shown.contains(QLatin1Char('2'))) << shown.toStdString();
    }
    EXPECT_TRUE(supportDateTime(at, "ar").contains(QStringLiteral("٣:٠٧"))) << supportDateTime(at, "ar").toStdString();
    EXPECT_TRUE(supportDate(at, "ar").contains(QStringLiteral("٢٠٢٥"))) << supportDate(at, "ar").toStdString();
    // The default locale is also shared by the process; later tests start from the C locale.
    QLocale::setDefault(QLocale::c());
    // Digits are replaced one by one and other characters, here the "a", stay as they are.
    EXPECT_EQ(_persianDigits("a0123456789"), QStringLiteral("a۰۱۲۳۴۵۶۷۸۹"));
}

}  // namespace detail_support_records_test
