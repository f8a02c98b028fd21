#pragma once

// "If Conditions": edits one AND-group of a rule. A card per kind of condition the module supports
// (inputs, outputs, sensor values, internet, time range, security, received RF and IR codes); a
// switched-on row or block adds its condition. "Save" checks the group and hands it back to the rule
// editor; leaving any other way hands back nothing. The module's stored RF and IR codes load when the
// page opens and again on Refresh; a load that ends after the page closed changes nothing.

#include "iftt/ift_cond_group.h"
#include "platform/task.h"
#include "theme/color_scheme.h"
#include "wids/in_place_setters.h"

#include <QHash>
#include <QWidget>

#include <functional>

class AppButton;
class CScaffold;
class IftPill;
class IftSectionCard;
class QLabel;
class QVBoxLayout;

class IFT_ifV : public QWidget {
    Q_OBJECT
public:
    enum class Section { input, output, sensor, internet, timeRange, security, rf, ir };

    // `linkKey`: the key under which the group goes back to the rule editor (IftPageLink).
    IFT_ifV(QList<IfBase> group, ModuleVM module, QString linkKey, QWidget* parent = nullptr);

    IftCondGroup& state() { return state_; }
    const IftCondGroup& state() const { return state_; }
    AppButton* saveButton() const { return save_; }
    // The card of `section`; null when the module does not offer it.
    IftSectionCard* section(Section section) const;
    // The titles of the cards shown, in order.
    QStringList sectionTitles() const;

    // The save step: false when a problem kept the page open (shown as an error notice).
    bool _onSave();
    // `group` as saved, each condition the form left as it read it put back exactly as given.
    QList<IfBase> keptAsGiven(QList<IfBase> group) const;
    // The two code loads; each does nothing while it runs already.
    Task<> loadRf();
    Task<> loadIr();
    // The time buttons: a dialog for the start (or end) time.
    Task<> _pickTime(bool start);
    // Rebuilds the card of `section` from the state.
    void redraw(Section section);

protected:
    void changeEvent(QEvent* event) override;

private:
    void redrawAll();
    // Every text of the page in the language in force, in the widgets it has (the focus and a press stay).
    void retranslate();
    // The card's title and subtitle of `section`.
    void retitle(Section section);
    // The texts of the section whose body is being built.
    InPlaceSetters& texts() { return sectionTexts_[drawing_]; }
    // The sections' bodies (ift_if_v_sections.cpp for the first six).
    QWidget* buildIoBody(Section section);
    QWidget* buildSensorBody();
    QWidget* buildSensorRow(const SensorValueVM& value);
    QWidget* buildInternetBody();
    QWidget* buildTimeRangeBody();
    QWidget* buildSecurityBody();
    QWidget* buildSecurityBlock(bool mode);
    QWidget* buildRfBody();
    QWidget* buildIrBody();
    // The line "Enabled"/"Disabled" with its switch.
    // `pill` with its label made by `label`, now and on a change of language.
    QWidget* pill(IftPill* pill, std::function<QString()> label);
    QWidget* enabledLine(const QString& objectName, bool on, std::function<void(bool)> onChanged);
    // A spinner with "Loading…", the error with Refresh, or the empty text with Refresh.
    QWidget* loadingLine(const QString& objectName);
    QWidget* noticeLine(const QString& objectName, const QString& icon, ColorRole role, std::function<QString()> text, std::function<void()> onRefresh);
    int activeCount(Section section) const;

    IftCondGroup state_;
    ModuleVM module_;
    QList<IfBase> given_;  // the group as the rule editor handed it over
    QString linkKey_;
    CScaffold* scaffold_ = nullptr;
    AppButton* save_ = nullptr;
    QLabel* intro_ = nullptr;
    QHash<Section, IftSectionCard*> cards_;
    QHash<Section, InPlaceSetters> sectionTexts_;
    Section drawing_ = Section::input;
    // Whether a sensor row's margin area is open, by entry key; decided when the area first shows.
    QHash<QString, bool> marginOpen_;
};

size_t qHash(IFT_ifV::Section section, size_t seed = 0);
