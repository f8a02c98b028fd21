#pragma once

// The classic home: under an app bar with the product name, the chosen location scope, the inbox bell
// and the cloud indicator, the pending invites, the pending claims, one card per newly found module,
// and one section per module of the scope, in the scope's order; until its first module list is
// computed, a progress line. A stored switch shows the dashboard
// in place of the sections. The side drawer carries navigation and the choice of scope.
//
// The home also starts the connection hub: after every packet the hub has handled, the modules the
// packet wrote are recomputed in the app-wide list (the whole list when one joins or leaves it), the
// refresh signal fires, and only those modules' sections are drawn again (the whole page when the
// order of the sections changes).

#include "models/app_state.h"
#include "models/home_locations_prefs.h"
#include "models/module_vm.h"
#include "platform/task.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

class BackendConnectionIcon;
class CAppBar2;
class CScaffold;
class HomeAppBarTitle;
class InboxButton;
class LazyHomeBody;
class QScrollArea;
class QToolButton;

class HomeView : public QWidget {
    Q_OBJECT
public:
    explicit HomeView(QWidget* parent = nullptr);
    ~HomeView() override;

    // The app-wide module list (see HomeModules).
    static const QList<ModuleVM>& modules();
    // A fresh list from the store; it is not stored.
    static Task<QList<ModuleVM>> calc_modulevms_v0();
    // The cloud-connection indicator, for this page's bar and the bars of the other module screens.
    static QWidget* get_backend_connection_icon(QWidget* parent = nullptr);

    class _Controller;

    // What tests and the shell read of the drawn state.
    bool modulesLoaded() const;
    HomeUiMode homeStyle() const;
    const HomeLocationsPrefs& locationPrefs() const;
    // The module ids of the sections, in their order, as the last redraw drew them.
    QStringList sectionIds() const { return sectionIds_; }
    CScaffold* scaffold() const { return scaffold_; }
    LazyHomeBody* body() const { return body_; }
    QWidget* dashboard() const;
    int redrawCount() const { return redraws_; }
    // When the first module section inside this home was painted (steady clock, ns); 0 until then.
    // With IVRA_HOME_FIRST_SECTIONS=print the moment is also written to standard output as
    // "home-sections <ns>", as the window's first-frame probe does.
    qint64 firstSectionsDrawnAt() const;

    // Redraws now (the controller's refresh).
    void redraw();
    // Draws again the sections of these modules alone, from the app-wide list; the whole page when
    // the sections would no longer be the same ones in the same order.
    void redrawModules(const QStringList& mids);
    // A new module's card was decided: the hub records it, then the page redraws without the card.
    void onNewDeviceDecision(const QString& mid, bool add);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double bodyWidth() const;
    void drawAppBar(bool wideWindow);
    void drawBody();
    // The modules of the scope, in its order: pointers into HomeModules::modules(), valid until the
    // list next changes (so only within one call, never kept across a wait).
    QList<const ModuleVM*> shownModules() const;
    void afterFirstFrame();

    class FirstSectionsProbe;
    FirstSectionsProbe* sectionsProbe_;
    std::shared_ptr<_Controller> controller_;
    CScaffold* scaffold_;
    CAppBar2* bar_;
    HomeAppBarTitle* title_;
    QToolButton* menu_;
    InboxButton* inbox_;
    BackendConnectionIcon* cloud_;
    LazyHomeBody* body_;
    QWidget* bodyBox_ = nullptr;  // holds the classic column or the dashboard
    QPointer<QScrollArea> dashboardScroll_;
    QStringList sectionIds_;
    bool wideWindow_ = false;
    bool wideContent_ = false;
    bool firstFrameDone_ = false;
    bool statusFollowed_ = false;
    int redraws_ = 0;
};
