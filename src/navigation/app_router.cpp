/*
 * Turns locations into lists of pages and keeps them in a root stack and one stack per branch; a
 * branch is visible while the shell page is on top of the root. A location is matched against the
 * route table, authorized users are led from the auth route to the messenger, and the result
 * replaces or extends a stack. Stacks are changed first and announced by signals afterwards.
 * prepare() resolves a location into separate lists that leave the live stacks alone until
 * endPreparation() drops them.
 */
#include "navigation/app_router.h"

#include "navigation/route_arguments.h"
#include "core/logger/app_logger.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

namespace {

QStringList segments(const QString& path)
{
    // Empty parts are dropped, so "/a//b/" and "/a/b" both give a and b, and "/" gives an empty
    // list.
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// The path part of a location, without query or fragment.
QString pathOf(const QString& location)
{
    QString path = location;
    // "/a/7?x=1#y" becomes "/a/7"; a location that is only a query or fragment becomes "/".
    const qsizetype cut = path.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (cut >= 0)
        path.truncate(cut);
    return path.isEmpty() ? QStringLiteral("/") : path;
}

// Matches the pattern exactly (every segment), filling `params` with the
// decoded values of its ":name" segments. Case-sensitive.
bool matchPattern(const QString& pattern, const QStringList& parts, QVariantMap& params)
{
    const QStringList expected = segments(pattern);
    if (expected.size() != parts.size())
        return false;
    QVariantMap found;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // Decoding follows the split, so an encoded slash stays inside its segment: "a%2Fb"
        // against ":id" gives the value "a/b".
        const QString decoded = QUrl::fromPercentEncoding(parts[i].toUtf8());
        if (expected[i].startsWith(QLatin1Char(':')))
            found.insert(expected[i].mid(1), decoded);
        else if (expected[i] != decoded)
            return false;
    }
    // The caller's map is written only on a full match, so a failed attempt leaves it unchanged.
    params = found;
    return true;
}

const RouteDefinition* definitionNamed(const QString& name)
{
    for (const RouteDefinition& route : routeTable()) {
        if (route.name == name)
            return &route;
    }
    // Null tells matchLocation() to put no parent below the page and namedLocation() that the name
    // is unknown.
    return nullptr;
}

RouteMatch makePage(const RouteDefinition& route, const QString& location, const QVariantMap& params,
                    const QVariant& extra)
{
    RouteMatch page;
    page.name = route.name;
    page.location = location;
    page.params = params;
    page.extra = extra;
    page.page = route.page;
    page.branch = route.branch;
    page.view = route.view;
    page.pageKey = location;
    // Applied last, when the page already carries its params and extra.
    applyRouteArguments(page, route.arguments);
    return page;
}

RouteMatch errorPage(const QString& location)
{
    RouteMatch page;
    page.name = QStringLiteral("error");
    page.location = location;
    page.isError = true;
    page.error = QStringLiteral("Page not found: ") + location;
    page.view = QStringLiteral("RouterErrorPage");
    page.arguments = {{QStringLiteral("error"), page.error}};
    page.pageKey = location;
    return page;
}

// Gives the log's text for a route's extra value: compact JSON for a map, nothing for an absent
// value, otherwise whatever toString() yields.
QString describe(const QVariant& extra)
{
    if (!extra.isValid() || extra.isNull())
        return {};
    if (extra.canConvert<QVariantMap>() && extra.typeId() == QMetaType::QVariantMap)
        return QString::fromUtf8(QJsonDocument::fromVariant(extra).toJson(QJsonDocument::Compact));
    return extra.toString();
}

} // namespace

AppRouter::AppRouter(std::shared_ptr<AppLogger> logger, QObject* parent)
    : QObject(parent), m_logger(std::move(logger))
{
    // Uses matchLocation() directly, because the authorization check can only be set after
    // construction.
    m_root = matchLocation(QStringLiteral("/"), {});
}

AppRouter::~AppRouter() = default;

void AppRouter::setAuthorizedCheck(std::function<bool()> isAuthorized)
{
    m_isAuthorized = std::move(isAuthorized);
}

QList<RouteMatch> AppRouter::matchLocation(const QString& location, const QVariant& extra) const
{
    const QString path = pathOf(location);
    const QStringList parts = segments(path);
    // The first match wins, so the order of the table matters: "/a/new" has to stand before
    // "/a/:id" to be reached.
    for (const RouteDefinition& route : routeTable()) {
        QVariantMap params;
        if (!matchPattern(route.path, parts, params))
            continue;
        QList<RouteMatch> pages;
        // A child shows above its parent on the same navigator.
        if (const RouteDefinition* parent = definitionNamed(route.parent)) {
            QVariantMap parentParams;
            // The parent takes as many leading segments as its own pattern has. With "/a/:id/info"
            // under "/a/:id", the location "/a/7/info" gives a parent page at "/a/7" with id 7.
            // This needs the parent's pattern to be a prefix of the child's.
            const QStringList parentParts = parts.mid(0, segments(parent->path).size());
            matchPattern(parent->path, parentParts, parentParams);
            pages.append(makePage(*parent, QLatin1Char('/') + parentParts.join(QLatin1Char('/')), parentParams, {}));
        }
        pages.append(makePage(route, path, params, extra));
        return pages;
    }
    // The result holds at least one page even without a match, which is why callers can use
    // constLast() unchecked.
    return {errorPage(path)};
}

QList<RouteMatch> AppRouter::redirected(const QString& location, const QVariant& extra) const
{
    QString target = location;
    // Each new target is matched and checked again. The limit stops a redirect that keeps leading
    // back to the auth route, and the error page then names the location first asked for.
    for (int hop = 0; hop <= maxRedirects; ++hop) {
        QList<RouteMatch> pages = matchLocation(target, extra);
        // Both ends of the list are tested, so a page whose parent is the auth route counts as
        // well.
        const bool authRoute = !pages.isEmpty()
            && (pages.constLast().name == QStringLiteral("/auth") || pages.constFirst().name == QStringLiteral("/auth"));
        // Until a check is installed, the auth route is shown like any other.
        if (!authRoute || !m_isAuthorized || !m_isAuthorized())
            return pages;
        target = QStringLiteral("/messenger");
    }
    return {errorPage(location)};
}

RouteMatch AppRouter::resolve(const QString& location, const QVariant& extra) const
{
    return redirected(location, extra).constLast();
}

RouteMatch AppRouter::shellPage() const
{
    RouteMatch page;
    page.name = shellName;
    page.location = shellName;
    page.view = QStringLiteral("ScaffoldWithNestedNavigation");
    page.pageKey = QStringLiteral("ScaffoldWithNestedNavigation");
    return page;
}

void AppRouter::prepare(const QString& location)
{
    QList<RouteMatch> pages = redirected(location, {});
    const int branch = pages.constLast().branch;
    m_preparedBranch = branch;
    m_preparedBranchPages.clear();
    // A negative branch means the page belongs on the root navigator; otherwise the shell is
    // prepared there and the pages go into their branch.
    if (branch < 0) {
        m_preparedRoot = std::move(pages);
    } else {
        m_preparedRoot = {shellPage()};
        m_preparedBranchPages = std::move(pages);
    }
    Q_EMIT preparingChanged();
}

QVariantList AppRouter::preparedPages(int branch) const
{
    // A negative index asks for the root pages; a branch other than the prepared one has none.
    const QList<RouteMatch>& pages = branch < 0 ? m_preparedRoot
                                     : branch == m_preparedBranch ? m_preparedBranchPages
                                                                  : QList<RouteMatch>();
    QVariantList list;
    for (const RouteMatch& page : pages)
        list.append(page.toVariant());
    return list;
}

void AppRouter::go(const QString& location, const QVariant& extra)
{
    QList<RouteMatch> pages = redirected(location, extra);
    const int branch = pages.constLast().branch;
    if (branch < 0) {
        setRoot(std::move(pages));
        return;
    }
    // The branch gets its pages and becomes current before the shell is placed on the root, so
    // listeners to the root's change find the content ready.
    setBranch(branch, std::move(pages), QStringLiteral("reset"));
    setCurrentBranch(branch);
    // A root that already holds just the shell is kept, which spares its views a reset.
    if (!(m_root.size() == 1 && m_root.constFirst().name == shellName))
        setRoot({shellPage()});
    Q_EMIT locationChanged();
    // setRoot() ends the preparation itself; this call covers the case where the shell was already
    // in place.
    endPreparation(false);
}

void AppRouter::goNamed(const QString& name, const QVariantMap& params, const QVariant& extra)
{
    go(namedLocation(name, params), extra);
}

void AppRouter::push(const QString& location, const QVariant& extra)
{
    // Only the top page is pushed; a parent that matching found below it is left out.
    RouteMatch page = redirected(location, extra).constLast();
    // The serial tells apart two pushes of one location, such as "/a/7#1" and "/a/7#2".
    page.pageKey += QLatin1Char('#') + QString::number(++m_serial);
    if (page.branch >= 0 && isShellShown()) {
        const int branch = page.branch;
        QList<RouteMatch> stack = m_branches[size_t(branch)];
        // A branch not opened yet first gets its start page, so there is something to go back to.
        // This relies on the route table listing the branches' start routes first, in branch
        // order, as goBranch() does too.
        if (stack.isEmpty())
            stack = matchLocation(routeTable().at(branch).path, {});
        stack.append(page);
        setBranch(branch, std::move(stack), QStringLiteral("push"));
        setCurrentBranch(branch);
        Q_EMIT locationChanged();
        return;
    }
    // A branch page needs the shell around it, so with the shell not on top the push becomes a
    // go(), which replaces the root stack.
    if (page.branch >= 0)
        return go(location, extra);
    m_root.append(page);
    logRoute(true, page);
    Q_EMIT rootChanged(QStringLiteral("push"));
    Q_EMIT locationChanged();
    endPreparation(false);
}

void AppRouter::pushNamed(const QString& name, const QVariantMap& params, const QVariant& extra)
{
    push(namedLocation(name, params), extra);
}

void AppRouter::pushReplacementNamed(const QString& name, const QVariantMap& params, const QVariant& extra)
{
    QList<RouteMatch> stack = m_root;
    if (!stack.isEmpty())
        stack.removeLast();
    RouteMatch page = redirected(namedLocation(name, params), extra).constLast();
    page.pageKey += QLatin1Char('#') + QString::number(++m_serial);
    // Only a copy of the root stack was shortened so far, so goNamed() still starts from the real
    // one.
    if (page.branch >= 0)
        return goNamed(name, params, extra);
    stack.append(page);
    // Listeners see one reset instead of a pop followed by a push.
    setRoot(std::move(stack));
}

bool AppRouter::canPop() const
{
    if (m_root.size() > 1)
        return true;
    return isShellShown() && m_branches[size_t(m_currentBranch)].size() > 1;
}

bool AppRouter::pop()
{
    // Root pages above the first go before any branch page. Once a single root page is left and it
    // is the shell, the current branch is popped instead.
    if (m_root.size() > 1) {
        const RouteMatch page = m_root.takeLast();
        logRoute(false, page);
        Q_EMIT rootChanged(QStringLiteral("pop"));
        Q_EMIT locationChanged();
        return true;
    }
    return isShellShown() && popBranch(m_currentBranch);
}

bool AppRouter::popBranch(int index)
{
    // The first page of a branch stays, so a stack with fewer than two pages reports false.
    if (index < 0 || index >= branchCount || m_branches[size_t(index)].size() < 2)
        return false;
    QList<RouteMatch> stack = m_branches[size_t(index)];
    stack.removeLast();
    setBranch(index, std::move(stack), QStringLiteral("pop"));
    Q_EMIT locationChanged();
    return true;
}

void AppRouter::goBranch(int index)
{
    if (index < 0 || index >= branchCount)
        return;
    // A branch opened before comes back with its stack as it was left; an unopened one starts at
    // its own route.
    if (m_branches[size_t(index)].isEmpty())
        return go(routeTable().at(index).path);
    setCurrentBranch(index);
    if (!(m_root.size() == 1 && m_root.constFirst().name == shellName))
        setRoot({shellPage()});
    Q_EMIT locationChanged();
}

QString AppRouter::namedLocation(const QString& name, const QVariantMap& params) const
{
    const RouteDefinition* route = definitionNamed(name);
    // An unknown name still yields a location, with the name encoded into one segment, so callers
    // need no failure case.
    if (!route)
        return QStringLiteral("/unknown-route/") + QString::fromUtf8(QUrl::toPercentEncoding(name));
    QStringList parts;
    for (const QString& part : segments(route->path)) {
        if (!part.startsWith(QLatin1Char(':'))) {
            parts.append(part);
            continue;
        }
        const QVariant value = params.value(part.mid(1));
        // A list becomes one segment: 3 and 5 for ":ids" give "3,5".
        QString text = value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList
            ? value.toStringList().join(QLatin1Char(','))
            : value.toString();
        // A page that opens from a conversation whose parameters do not fill
        // the pattern (the information pages) still gets a location.
        if (text.isEmpty())
            text = QStringLiteral("-");
        // The comma is exempt from encoding to keep lists readable, while a slash becomes "%2F"
        // and cannot add a segment. matchPattern() decodes the value again.
        parts.append(QString::fromUtf8(QUrl::toPercentEncoding(text, ",")));
    }
    return QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

QString AppRouter::location() const
{
    if (isShellShown()) {
        const QList<RouteMatch>& stack = m_branches[size_t(m_currentBranch)];
        // The location is empty while the current branch has no pages.
        return stack.isEmpty() ? QString() : stack.constLast().location;
    }
    return m_root.isEmpty() ? QString() : m_root.constLast().location;
}

QVariantList AppRouter::rootPages() const
{
    QVariantList pages;
    for (const RouteMatch& page : m_root)
        pages.append(page.toVariant());
    return pages;
}

const QList<RouteMatch>& AppRouter::branchStack(int index) const
{
    // A static empty list lets an index out of range return a valid reference.
    static const QList<RouteMatch> none;
    return index >= 0 && index < branchCount ? m_branches[size_t(index)] : none;
}

QVariantList AppRouter::branchPages(int index) const
{
    QVariantList pages;
    for (const RouteMatch& page : branchStack(index))
        pages.append(page.toVariant());
    return pages;
}

bool AppRouter::isBranchBuilt(int index) const
{
    return !branchStack(index).isEmpty();
}

bool AppRouter::isShellShown() const
{
    // Only the top page counts: a page pushed over the shell makes this false although the shell
    // is still below.
    return !m_root.isEmpty() && m_root.constLast().name == shellName;
}

void AppRouter::setRoot(QList<RouteMatch> pages)
{
    m_root = std::move(pages);
    Q_EMIT rootChanged(QStringLiteral("reset"));
    Q_EMIT locationChanged();
    endPreparation(true);
}

void AppRouter::endPreparation(bool rootReset)
{
    if (!isPreparing())
        return;
    // The root navigator shows what it built ahead when its stack was
    // replaced by one whose top page is the one prepared.
    const bool shown = rootReset && m_root.size() == m_preparedRoot.size() && !m_root.isEmpty()
                    && m_root.constLast().pageKey == m_preparedRoot.constLast().pageKey;
    // The comparison above needs the prepared pages, so they are cleared only now, yet before the
    // signals, so listeners no longer find them.
    m_preparedRoot.clear();
    m_preparedBranchPages.clear();
    m_preparedBranch = -1;
    Q_EMIT preparingChanged();
    if (shown)
        Q_EMIT preparedShown();
}

void AppRouter::setBranch(int branch, QList<RouteMatch> pages, const QString& op)
{
    m_branches[size_t(branch)] = std::move(pages);
    Q_EMIT branchChanged(branch, op);
}

void AppRouter::setCurrentBranch(int index)
{
    // Choosing the current branch again emits nothing.
    if (m_currentBranch == index)
        return;
    m_currentBranch = index;
    Q_EMIT currentBranchChanged();
}

void AppRouter::logRoute(bool opened, const RouteMatch& page) const
{
    // Runs for a push onto the root and a pop from it; resets and branch changes are not logged
    // here.
    if (m_logger)
        m_logger->logRoute(opened, page.name, describe(page.extra));
}
