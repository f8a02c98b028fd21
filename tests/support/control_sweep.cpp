#include "control_sweep.h"

#include "daos/home_locations_prefs_dao.h"
#include "daos/state_dao.h"
#include "db/idb.h"
#include "fake_clock.h"
#include "platform/registry.h"
#include "run_task.h"
#include "services/home_modules.h"
#include "services/packet_router.h"
#include "services/ws/ws_hub.h"
#include "views/support/support_ticket_v.h"
#include "wids/adaptive.h"
#include "wids/c_scaffold.h"
#include "theme/theme_controller.h"
#include "utils/refresh_notifier.h"
#include "views/home/components/device_card.h"
#include "shown_texts.h"
#include "wait_until.h"
#include "wids/c_app_bar2.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cstdio>

#include <nlohmann/json.hpp>

namespace control_sweep {

namespace detail_control_sweep {

using namespace std::chrono_literals;

bool named(const QWidget* w, QLatin1String part) {
    return w->objectName().contains(part, Qt::CaseInsensitive) || QLatin1String(w->metaObject()->className()).contains(part, Qt::CaseInsensitive);
}

// Records whether the release that ends a press reached the widget, and whether a button was still
// down when it did.
class ReleaseProbe : public QObject {
public:
    explicit ReleaseProbe(QWidget* watched) : watched_(watched) { watched->installEventFilter(this); }
    ~ReleaseProbe() override {
        if (watched_) watched_->removeEventFilter(this);
    }
    bool released = false;
    bool downAtRelease = false;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == watched_ && event->type() == QEvent::MouseButtonRelease) {
            released = true;
            auto* button = qobject_cast<QAbstractButton*>(watched_.data());
            downAtRelease = !button || button->isDown();
        }
        return false;
    }

private:
    QPointer<QWidget> watched_;
};

}  // namespace detail_control_sweep

using namespace detail_control_sweep;

QString kindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::tile: return QStringLiteral("tile");
    case ControlKind::button: return QStringLiteral("button");
    case ControlKind::field: return QStringLiteral("field");
    case ControlKind::row: return QStringLiteral("row");
    }
    return {};
}

QString controlName(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

DeviceCard* tileOf(QWidget* w) {
    for (QWidget* at = w; at; at = at->parentWidget())
        if (auto* card = qobject_cast<DeviceCard*>(at)) return card;
    return nullptr;
}

std::optional<ControlKind> kindOf(QWidget* w) {
    if (tileOf(w) || named(w, QLatin1String("tile"))) return ControlKind::tile;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w))
        return ControlKind::field;
    if (named(w, QLatin1String("row")) || named(w, QLatin1String("card")) || qobject_cast<QAbstractItemView*>(w)) return ControlKind::row;
    if (qobject_cast<QAbstractButton*>(w)) return ControlKind::button;
    return std::nullopt;
}

QMap<ControlKind, QPointer<QWidget>> controlsOf(QWidget* page) {
    QMap<ControlKind, QPointer<QWidget>> inBody, inBar;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->width() <= 2 || w->height() <= 2) continue;
        const std::optional<ControlKind> kind = kindOf(w);
        if (!kind) continue;
        bool barred = false;
        for (QWidget* at = w; at && at != page; at = at->parentWidget()) barred = barred || qobject_cast<CAppBar2*>(at);
        QMap<ControlKind, QPointer<QWidget>>& into = barred ? inBar : inBody;
        if (!into.contains(*kind)) into.insert(*kind, w);
    }
    for (auto it = inBar.cbegin(); it != inBar.cend(); ++it)
        if (!inBody.contains(it.key())) inBody.insert(it.key(), it.value());
    return inBody;
}

void activate(QWidget* window) {
    if (!window) return;
    window->activateWindow();
    QApplication::setActiveWindow(window);
    waitUntil([&] { return window->isActiveWindow(); }, 1s);
}

ControlOutcome sweepControl(const SweepHost& host, ControlKind kind, QWidget* control, const Update& update) {
    ControlOutcome outcome{kind, controlName(control), {}};
    const QPointer<QWidget> watched = control;
    QWidget* page = host.currentPage();
    activate(host.window);
    control->setFocus(Qt::TabFocusReason);
    settle(5ms);
    if (!control->hasFocus()) {
        outcome.fault = QStringLiteral("takes no focus");
        return outcome;
    }
    // A field keeps what was typed; any other control is held down across the update.
    const bool pressed = kind != ControlKind::field;
    ReleaseProbe probe(control);
    QString typed;
    QPoint at = control->rect().center();
    if (pressed) {
        QTest::mousePress(control, Qt::LeftButton, {}, at);
        // A check box or radio button takes a press only on its box and text, which may not reach the
        // middle of a row it stretches over: pressed again at its box, as a user presses it.
        auto* button = qobject_cast<QAbstractButton*>(control);
        if (button && !button->isDown()) {
            {
                const QSignalBlocker quiet(button);
                QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-2, -2));
            }
            probe.released = probe.downAtRelease = false;
            at = QPoint(control->isRightToLeft() ? control->width() - 10 : 10, control->height() / 2);
            QTest::mousePress(control, Qt::LeftButton, {}, at);
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->end(false);
        QTest::keyClicks(edit, QStringLiteral("7"));
        typed = edit->text();
    }
    update.deliver();
    host.settleUpdate();
    if (!watched) outcome.fault = QStringLiteral("widget deleted");
    else if (host.currentPage() != page) outcome.fault = QStringLiteral("page replaced");
    else if (!watched->isVisible()) outcome.fault = update.layoutChange ? QString() : QStringLiteral("widget hidden");
    else if (!watched->hasFocus())
        outcome.fault = QStringLiteral("focus moved to ") + (QApplication::focusWidget() ? controlName(QApplication::focusWidget()) : QStringLiteral("nothing"));
    else if (auto* edit = qobject_cast<QLineEdit*>(watched.data()); !pressed && edit && edit->text() != typed)
        outcome.fault = QStringLiteral("typed text lost");
    else if (auto* button = qobject_cast<QAbstractButton*>(watched.data()); pressed && button && !button->isDown())
        outcome.fault = QStringLiteral("press lost");
    if (pressed && watched) {
        // The release ends the press where it began: a button is released with its signals held back (the
        // click reaches it, its action does not run); any other control just outside its edge, where its
        // own handler does nothing. Either way the release must reach the control that took the press.
        const bool button = qobject_cast<QAbstractButton*>(watched.data()) != nullptr;
        const QSignalBlocker quiet(watched.data());
        QTest::mouseRelease(watched.data(), Qt::LeftButton, {}, button ? at : QPoint(-2, -2));
        if (outcome.fault.isEmpty() && watched->isVisible() && (!probe.released || !probe.downAtRelease)) outcome.fault = QStringLiteral("release not delivered");
    } else if (pressed && host.window) {
        QTest::mouseRelease(host.window->window(), Qt::LeftButton, {}, QPoint(1, 1));
    }
    settle(5ms);
    return outcome;
}

QString sweepCell(const SweepHost& host, const Update& update, const QString& known) {
    QStringList faults;
    // Picked again for each update: one update's fault does not hide the next one's.
    const QMap<ControlKind, QPointer<QWidget>> controls = controlsOf(host.currentPage());
    bool checked = false;
    for (auto [kind, first] : controls.asKeyValueRange()) {
        QPointer<QWidget> control = first;
        if (update.prepare) {
            // Where the update starts from, before each control (an update that starts from a
            // language is delivered anew for each); the control of that kind picked again there.
            update.prepare();
            host.settleUpdate();
            control = controlsOf(host.currentPage()).value(kind);
        }
        if (!control) continue;
        const ControlOutcome outcome = sweepControl(host, kind, control, update);
        if (!outcome.fault.isEmpty()) faults << kindName(kind) + QLatin1Char(' ') + outcome.control + QStringLiteral(": ") + outcome.fault;
        if (update.check && !checked && host.meetsLanguageSwitch && host.meetsLanguageSwitch()) {
            checked = true;
            if (const QString fault = update.check(host.currentPage()); !fault.isEmpty()) faults << fault;
        }
    }
    if (known.isEmpty())
        EXPECT_TRUE(faults.isEmpty()) << update.name.toStdString() << ": " << faults.join(QStringLiteral("; ")).toStdString();
    else if (!faults.isEmpty())
        faults << QStringLiteral("(known: ") + known + QLatin1Char(')');
    return faults.isEmpty() ? QStringLiteral(" ok |") : QStringLiteral(" ✗ ") + faults.join(QStringLiteral("; ")) + QStringLiteral(" |");
}

void reportShard(const QString& summary, const QStringList& table, int swept) {
    std::printf("%s\n%s\n", summary.toLocal8Bit().constData(), table.join(QLatin1Char('\n')).toLocal8Bit().constData());
    ::testing::Test::RecordProperty("swept", swept);
    ::testing::Test::RecordProperty("table", table.join(QLatin1Char('\n')).toStdString());
}

QList<LayoutWidth> layoutWidths() {
    // Where a layout changes, as the screens read the window's or their content's width: the size
    // classes (AdaptiveBreakpoints), the scaffold's wide form, the support pages' two columns, the
    // tile grids' three and four columns (900, 1200) and the virtual sensor's number grid (620); the
    // sign-in's wide form (600) is before any swept screen. The sweep's window is 1280 wide: it
    // crosses each from there.
    const QList<int> widths{int(AdaptiveBreakpoints::kLargeDesktop), 1200, CScaffold::kWide, int(AdaptiveBreakpoints::kDesktop), 900,
                            int(AdaptiveBreakpoints::kTablet), SupportTicketV::kWide, 620};
    QList<LayoutWidth> crossings;
    for (int at : widths) {
        if (std::any_of(crossings.cbegin(), crossings.cend(), [at](const LayoutWidth& w) { return w.at == at; })) continue;
        crossings.append({at, at > 1280 ? at + 10 : at - 10});
    }
    return crossings;
}

void SweepUpdates::push(const QString& mid, const std::function<void(Json&)>& change) {
    const std::optional<StateM> stored = runTask(StateDao::I().get(mid), 10s);
    Json state = stored ? stored->toMap() : Json::object({{"mid", mid.toStdString()}});
    // A newer reading of a module that runs on: its uptime grows with its time, so its start time
    // (and the order "recently started") stays.
    ++pushes;
    const Instant at = clock_.now() + std::chrono::seconds(pushes);
    if (stored && stored->uat && stored->uptime)
        state["uptime"] = *stored->uptime + std::chrono::duration_cast<std::chrono::seconds>(at - *stored->uat).count();
    state["uat"] = at.toIsoUtc().toStdString();
    if (change) change(state);
    runTask(PacketRouter::storeIncomingStateMap(state, false, mid), 10s);
    runTask(HomeModules::afterPacket(), 10s);
}

namespace detail_control_sweep {

// The module's readings moved on: every sensor value, the built-in temperature and humidity, the
// level sensor's distance and the Wi-Fi signal.
void changeReadings(Json& state) {
    const auto bump = [](Json& value, double by) {
        if (value.is_number()) value = value.get<double>() + by;
    };
    if (state.contains("sensors") && state["sensors"].is_array())
        for (Json& sensor : state["sensors"])
            if (sensor.is_object() && sensor.contains("values") && sensor["values"].is_array())
                for (Json& value : sensor["values"]) bump(value, 1.5);
    for (const char* key : {"tmpr", "hmdt", "sensor0"})
        if (state.contains(key)) bump(state[key], 0.5);
    state["rssi"] = state.value("rssi", Json(-60)) == Json(-60) ? -75 : -60;
}

// The module's findings changed: each sensor's near flag and the level sensor's reading flag turn.
void changeFindings(Json& state) {
    if (state.contains("sensors") && state["sensors"].is_array())
        for (Json& sensor : state["sensors"])
            if (sensor.is_object()) sensor["s"] = (sensor.value("s", Json(0)).is_number_integer() ? sensor["s"].get<qint64>() : 0) ^ (qint64(1) << 11);
    const Json flag = state.value("sensor0_flag", Json(5));
    state["sensor0_flag"] = flag == Json(5) ? 6 : 5;
}

// The module's counts changed: its first two outputs and inputs turn.
void changeCounts(Json& state) {
    for (const char* key : {"douts", "dins"}) {
        const Json bits = state.value(key, Json(0));
        state[key] = (bits.is_number_integer() ? bits.get<qint64>() : 0) ^ 3;
    }
}

}  // namespace detail_control_sweep

namespace detail_control_sweep {

// The messages of one language's translations: (context, source) to the translation, finished ones.
QHash<QPair<QString, QString>, QString> readMessages(const QString& language) {
    QHash<QPair<QString, QString>, QString> messages;
    QFile file(QStringLiteral(IVRA_SOURCE_DIR "/assets/translations/app_%1.ts").arg(language));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no translations read from " << file.fileName().toStdString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context, source, translation;
    bool finished = true;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("name")) context = xml.readElementText();
            else if (xml.name() == QLatin1String("message")) source.clear(), translation.clear(), finished = true;
            else if (xml.name() == QLatin1String("source")) source = xml.readElementText();
            else if (xml.name() == QLatin1String("translation")) {
                finished = xml.attributes().value(QLatin1String("type")).isEmpty();
                translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message") && finished && !translation.isEmpty()) {
            messages.insert({context, source}, translation);
        }
    }
    return messages;
}

// The text of `key` in `language` ("en": its source).
QString textIn(const QHash<QPair<QString, QString>, QString>& messages, const QPair<QString, QString>& key, const QString& language) {
    return language == QLatin1String("en") ? key.second : messages.value(key);
}

}  // namespace detail_control_sweep

QSet<QString> staleLanguageTexts(const QString& from, const QString& to) {
    static QHash<QString, QSet<QString>> cache;
    const QString pair = from + QLatin1Char('>') + to;
    if (const auto found = cache.constFind(pair); found != cache.constEnd()) return *found;
    const QString listed = from == QLatin1String("en") ? to : from;  // the file whose keys are read
    const QHash<QPair<QString, QString>, QString> keys = readMessages(listed);
    const QHash<QPair<QString, QString>, QString> fromMessages = from == QLatin1String("en") ? keys : readMessages(from);
    const QHash<QPair<QString, QString>, QString> toMessages = to == QLatin1String("en") ? QHash<QPair<QString, QString>, QString>() : readMessages(to);
    QSet<QString> written;  // every text `to` shows somewhere
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) written.insert(textIn(toMessages, it.key(), to));
    QSet<QString> stale;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        const QString old = textIn(fromMessages, it.key(), from);
        const QString now = textIn(toMessages, it.key(), to);
        if (old.isEmpty() || now.isEmpty() || old == now || old.contains(QLatin1Char('%')) || written.contains(old)) continue;
        stale.insert(old);
    }
    cache.insert(pair, stale);
    return stale;
}

namespace detail_control_sweep {

// Every text of the stored records (a module's, its outputs' and sensors' names, the locations): what
// a screen shows of them is the user's or the module's, in no language of the app's ("Fan", "Home").
QSet<QString> storedTexts() {
    QSet<QString> texts;
    std::function<void(const Json&)> walk = [&](const Json& value) {
        if (value.is_string()) texts.insert(QString::fromStdString(value.get<std::string>()));
        else if (value.is_structured())
            for (const Json& inner : value) walk(inner);
    };
    for (const char* store : {"datas", "configs", "states"})
        for (const Json& doc : runTask(IDb::I().query(QString::fromLatin1(store), Json::object(), {}), 10s)) walk(doc);
    if (auto* places = Registry::tryFind<HomeLocationsPrefsDao>())
        for (const HomeLocation& location : places->get().locations) texts.insert(location.name());
    return texts;
}

// The update's check: the page shows no text of the language it left, but for the stored records'.
std::function<QString(QWidget*)> inNewLanguage(QString from, QString to) {
    return [from, to](QWidget* page) {
        const QSet<QString> stale = staleLanguageTexts(from, to);
        const QSet<QString> stored = storedTexts();
        QStringList kept;
        for (const QString& text : shownTexts(page))
            if (stale.contains(text) && !stored.contains(text)) kept << QLatin1Char('"') + text + QLatin1Char('"');
        kept.removeDuplicates();
        return kept.isEmpty() ? QString() : QStringLiteral("still in %1: %2").arg(from, kept.join(QStringLiteral(", ")));
    };
}

}  // namespace detail_control_sweep

void SweepUpdates::setLanguage(const QString& language) {
    if (language_ == language) return;
    language_ = language;
    runTask(Registry::find<ThemeController>().setLocale(language), 10s);
}

QList<Update> SweepUpdates::updates(QString shown, QString other, std::function<void()> sighting, std::function<QList<ModuleVM>()> all) {
    QList<Update> kinds{
        {QStringLiteral("push, shown module"), [this, shown] { push(shown); }},
        {QStringLiteral("push, other module"), [this, other] { push(other); }},
        {QStringLiteral("readings"), [this, shown] { push(shown, changeReadings); }},
        {QStringLiteral("findings"), [this, shown] { push(shown, changeFindings); }},
        {QStringLiteral("counts"), [this, shown] { push(shown, changeCounts); }},
        {QStringLiteral("mDNS sighting"), std::move(sighting)},
        {QStringLiteral("module list"),
         [this, other, all] {
             listShort_ = !listShort_;
             QList<ModuleVM> list;
             for (const ModuleVM& vm : all())
                 if (!listShort_ || vm.mid != other) list.append(vm);
             HomeModules::setModules(list);
             RefreshNotifier::notify();
         }},
        {QStringLiteral("theme"),
         [this] {
             dark_ = !dark_;
             runTask(Registry::find<ThemeController>().setThemeMode(dark_ ? ThemeMode::dark : ThemeMode::light), 10s);
         }},
        {QStringLiteral("language en>de"), [this] { setLanguage(QStringLiteral("de")); }, [this] { setLanguage(QStringLiteral("en")); }, false,
         inNewLanguage(QStringLiteral("en"), QStringLiteral("de"))},
        {QStringLiteral("language fa>ar"), [this] { setLanguage(QStringLiteral("ar")); }, [this] { setLanguage(QStringLiteral("fa")); }, false,
         inNewLanguage(QStringLiteral("fa"), QStringLiteral("ar"))},
        {QStringLiteral("language en>fa"), [this] { setLanguage(QStringLiteral("fa")); }, [this] { setLanguage(QStringLiteral("en")); }, false,
         inNewLanguage(QStringLiteral("en"), QStringLiteral("fa"))},
        {QStringLiteral("cloud link"),
         [] {
             // Dropped and back again, or, where it was down, up and down again: both turns reach the screen.
             WsHub& hub = WsHub::I();
             const WSReconnectStatus was = hub.status();
             const WSReconnectStatus other = was == WSReconnectStatus::connected ? WSReconnectStatus::disconnected : WSReconnectStatus::connected;
             hub.testing_setStatus(other);
             for (int i = 0; i < 3; ++i) settle(20ms);
             hub.testing_setStatus(was);
         }},
    };
    for (const LayoutWidth& width : layoutWidths())
        kinds.append({QStringLiteral("width %1").arg(width.at), [this, width] {
                          if (!window_) return;
                          if (!resized_) windowSize_ = window_->size();
                          resized_ = true;
                          window_->resize(width.window, window_->height());
                      },
                      {}, true});
    kinds.append({QStringLiteral("10 s of clock"), [this] {
                      for (int step = 0; step < 20; ++step) {
                          clock_.advance(500ms);
                          settle(2ms);
                      }
                  }});
    return kinds;
}

void SweepUpdates::restore(const std::function<QList<ModuleVM>()>& all) {
    setLanguage(QStringLiteral("en"));
    if (dark_) runTask(Registry::find<ThemeController>().setThemeMode(ThemeMode::light), 10s);
    if (listShort_) {
        HomeModules::setModules(all());
        RefreshNotifier::notify();
    }
    if (resized_ && window_) window_->resize(windowSize_);
    dark_ = listShort_ = resized_ = false;
}

}  // namespace control_sweep
