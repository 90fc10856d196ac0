#pragma once

#include "core/shortcuts/page_stack.h"
#include "navigation/route_match.h"

#include <QObject>
#include <array>
#include <functional>
#include <memory>

class AppLogger;

// The program's one router. The root navigator holds a stack of pages; the
// branch shell is one page of it ("shell") whose six branches each keep a
// stack of their own while another branch shows. Locations are matched
// against the route table; an unknown location or a malformed id gives the
// error page, whose button goes to "/". Pushes and pops on the root
// navigator are logged; replacements and branch-internal navigation are not.
//
// A location can be prepared before it is gone to: the navigators build its
// pages hidden while the current page still shows (the shell and the
// messenger while the splash holds), and show them when the router goes
// there. The next change of the root stack ends the preparation; pages
// built ahead start their work only once `preparedShown` has come.
class AppRouter : public QObject, public PageStack {
    Q_OBJECT
    Q_PROPERTY(QString location READ location NOTIFY locationChanged)
    Q_PROPERTY(QVariantList rootPages READ rootPages NOTIFY rootChanged)
    Q_PROPERTY(int currentBranch READ currentBranch NOTIFY currentBranchChanged)
    Q_PROPERTY(bool preparing READ isPreparing NOTIFY preparingChanged)
public:
    static constexpr int branchCount = 6;
    static constexpr int maxRedirects = 5;
    static inline const QString shellName = QStringLiteral("shell");

    explicit AppRouter(std::shared_ptr<AppLogger> logger, QObject* parent = nullptr);
    ~AppRouter() override;

    // Answers the "/auth" redirect: while it returns true, "/auth" and its
    // child go to "/messenger". Without it the user counts as signed out.
    void setAuthorizedCheck(std::function<bool()> isAuthorized);

    // Replaces the whole root stack with the pages of `location`.
    Q_INVOKABLE void go(const QString& location, const QVariant& extra = {});
    Q_INVOKABLE void goNamed(const QString& name, const QVariantMap& params = {}, const QVariant& extra = {});
    // Puts the page of `location` on top of the navigator that shows it.
    Q_INVOKABLE void push(const QString& location, const QVariant& extra = {});
    Q_INVOKABLE void pushNamed(const QString& name, const QVariantMap& params = {}, const QVariant& extra = {});
    // Replaces the top page of the root navigator.
    Q_INVOKABLE void pushReplacementNamed(const QString& name, const QVariantMap& params = {},
                                          const QVariant& extra = {});
    // Pops the top root page, or the current branch's top page when the
    // shell is on top; false when there is nothing to pop.
    Q_INVOKABLE bool pop() override;
    Q_INVOKABLE bool canPop() const;
    // Shows branch `index` with its kept stack (its first route on a first
    // visit) and removes root pages above the shell.
    Q_INVOKABLE void goBranch(int index);
    // Pops the given branch's navigator when it can; false otherwise.
    Q_INVOKABLE bool popBranch(int index);

    // Prepares `location`: its pages are built ahead, hidden.
    Q_INVOKABLE void prepare(const QString& location);
    // The pages the prepared location gives the root navigator (branch -1)
    // or a branch; empty without a preparation.
    Q_INVOKABLE QVariantList preparedPages(int branch) const;
    bool isPreparing() const { return !m_preparedRoot.isEmpty(); }

    // The location of a named route: parameters percent-encoded into its
    // pattern. Missing parameters fill their segment with "-".
    Q_INVOKABLE QString namedLocation(const QString& name, const QVariantMap& params = {}) const;
    // The page a location gives (the last of its pages), for tests and views.
    RouteMatch resolve(const QString& location, const QVariant& extra = {}) const;

    QString location() const;
    const QList<RouteMatch>& rootStack() const { return m_root; }
    QVariantList rootPages() const;
    int currentBranch() const { return m_currentBranch; }
    const QList<RouteMatch>& branchStack(int index) const;
    Q_INVOKABLE QVariantList branchPages(int index) const;
    Q_INVOKABLE bool isBranchBuilt(int index) const;
    bool isShellShown() const;

Q_SIGNALS:
    // op: "push", "pop" or "reset" (the whole stack replaced).
    void rootChanged(const QString& op);
    void branchChanged(int branch, const QString& op);
    void currentBranchChanged();
    void locationChanged();
    void preparingChanged();
    // The root stack now shows the prepared pages: what was built ahead starts.
    void preparedShown();

private:
    QList<RouteMatch> matchLocation(const QString& location, const QVariant& extra) const;
    QList<RouteMatch> redirected(const QString& location, const QVariant& extra) const;
    RouteMatch shellPage() const;
    void setRoot(QList<RouteMatch> pages);
    void endPreparation(bool rootReset);
    void setBranch(int branch, QList<RouteMatch> pages, const QString& op);
    void setCurrentBranch(int index);
    void logRoute(bool opened, const RouteMatch& page) const;

    std::shared_ptr<AppLogger> m_logger;
    std::function<bool()> m_isAuthorized;
    QList<RouteMatch> m_root;
    std::array<QList<RouteMatch>, branchCount> m_branches;
    int m_currentBranch = 1;
    QList<RouteMatch> m_preparedRoot;
    int m_preparedBranch = -1;
    QList<RouteMatch> m_preparedBranchPages;
    quint64 m_serial = 0;
};
