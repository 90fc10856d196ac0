/*
 * Loads libmpv once and fills a table with its functions. load drives the work: open takes the
 * first candidate that loads, then resolve checks the version and looks up the symbols. Both
 * return the reason for a failure as text, and an empty text means success.
 */
#include "services/video/mpv_library.h"

#include <QDir>
#include <QtGlobal>

namespace {

QString versionText(unsigned long version)
{
    // The major version sits above the low 16 bits: 0x20003 reads "2.3".
    return QStringLiteral("%1.%2").arg(version >> 16).arg(version & 0xffff);
}

} // namespace

MpvLibrary::MpvLibrary(QStringList candidates) : m_candidates(std::move(candidates)) {}

QStringList MpvLibrary::defaultCandidates()
{
#if defined(Q_OS_WIN)
    return {QStringLiteral("libmpv-2.dll"), QStringLiteral("mpv-2.dll")};
#elif defined(Q_OS_MACOS)
    return {QStringLiteral("libmpv.2.dylib"), QStringLiteral("libmpv.dylib")};
#else
    return {QStringLiteral("libmpv.so.2"), QStringLiteral("libmpv.so")};
#endif
}

QStringList MpvLibrary::candidatesIn(const QString& folder)
{
    QStringList paths;
    for (const QString& name : defaultCandidates())
        paths.append(QDir(folder).filePath(name));
    return paths;
}

bool MpvLibrary::load()
{
    // A failure is remembered too, so later calls neither search again nor repeat the warnings.
    if (m_attempted)
        return m_loaded;
    m_attempted = true;
    m_error = open();
    if (m_error.isEmpty())
        m_error = resolve();
    m_loaded = m_error.isEmpty();
    if (!m_loaded) {
        // resolve may have filled part of the table before it failed.
        m_functions = {};
        qWarning("Video playback is unavailable: %s", qUtf8Printable(m_error));
    }
    return m_loaded;
}

const MpvFunctions* MpvLibrary::functions() const
{
    // The pointer leads into this object and must not be used after it is gone.
    return m_loaded ? &m_functions : nullptr;
}

// The first candidate that loads; each one that does not is logged by name.
QString MpvLibrary::open()
{
    for (const QString& candidate : m_candidates) {
        m_library.setFileName(candidate);
        if (m_library.load())
            return {};
        qWarning("The video library %s could not be loaded: %s", qUtf8Printable(candidate),
                 qUtf8Printable(m_library.errorString()));
    }
    return QStringLiteral("the video library was not found (looked for %1)")
        .arg(m_candidates.join(QStringLiteral(", ")));
}

// The version first: a library of another major version may lack or change
// the other functions.
QString MpvLibrary::resolve()
{
    const QString file = m_library.fileName();
    m_functions.client_api_version =
        reinterpret_cast<decltype(m_functions.client_api_version)>(m_library.resolve("mpv_client_api_version"));
    if (!m_functions.client_api_version)
        return QStringLiteral("%1 is not a video library (it has no mpv_client_api_version)").arg(file);
    const unsigned long version = m_functions.client_api_version();
    // Only the major version has to match; an older minor one passes as long as no listed function
    // is missing.
    if ((version >> 16) != (MPV_CLIENT_API_VERSION >> 16)) {
        return QStringLiteral("%1 has client API %2; %3.x is required")
            .arg(file, versionText(version))
            .arg(MPV_CLIENT_API_VERSION >> 16);
    }
// The return inside the macro leaves resolve itself, so the first missing symbol ends the lookup
// and is named in the message.
#define HALVORY_MPV_RESOLVE(name)                                                                                      \
    m_functions.name = reinterpret_cast<decltype(m_functions.name)>(m_library.resolve("mpv_" #name));               \
    if (!m_functions.name)                                                                                             \
        return QStringLiteral("%1 lacks mpv_" #name).arg(file);
    HALVORY_MPV_FUNCTIONS(HALVORY_MPV_RESOLVE)
#undef HALVORY_MPV_RESOLVE
    return {};
}
