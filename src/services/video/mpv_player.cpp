/*
 * Drives one libmpv instance and mirrors its state in members announced by signals. Orders go out
 * through open, seek, stop and the setters. News comes back when mpv calls wakeUp, which queues
 * drainEvents on the object's own thread; from there each event goes to handleEvent, and property
 * changes on to handleProperty. Without an instance m_handle stays null: open then reports Failed
 * with the stored reason, and the other calls send nothing.
 */
#include "services/video/mpv_player.h"

#include "services/video/media_player_options.h"
#include "services/video/mpv_handle.h"
#include "services/video/video_engine.h"

#include <QMetaObject>
#include <vector>

namespace {

// observe_property wants an id for each property; handleProperty tells them apart by name instead.
enum PropertyId : uint64_t { WidthId = 1, HeightId, PositionId, DurationId, PauseId };

// The node borrows the text, which must stay alive until the command has been sent.
mpv_node stringNode(const char* text)
{
    mpv_node node;
    node.format = MPV_FORMAT_STRING;
    node.u.string = const_cast<char*>(text);
    return node;
}

// drainEvents is looked up by name at run time, so it must remain a slot or invokable under
// exactly this name.
void wakeUp(void* context)
{
    // From one of mpv's threads: the events are read on the UI thread.
    QMetaObject::invokeMethod(static_cast<QObject*>(context), "drainEvents", Qt::QueuedConnection);
}

} // namespace

MpvPlayer::MpvPlayer(QObject* parent) : QObject(parent)
{
    const MpvFunctions* fn = VideoEngine::functions();
    m_handle = MpvHandle::create(fn);
    if (!m_handle) {
        m_unavailable = fn ? QStringLiteral("Video playback is unavailable: the player could not be created")
                           : VideoEngine::unavailableMessage();
        return;
    }
    mpv_handle* mpv = m_handle->get();
    // Options go in before initialize, as some of them, such as "config", have no effect
    // afterwards.
    for (const auto& [name, value] : mediaPlayerOptions())
        fn->set_option_string(mpv, name.constData(), value.constData());
    // Frames are handed to the render API instead of a window of mpv's own.
    fn->set_option_string(mpv, "vo", "libmpv");
    fn->set_option_string(mpv, "hwdec", "no");
    // "idle" keeps the instance running with no file loaded, and "keep-open" holds a file at its
    // end instead of unloading it.
    fn->set_option_string(mpv, "idle", "yes");
    fn->set_option_string(mpv, "keep-open", "yes");
    fn->set_option_string(mpv, "pause", "yes");
    if (fn->initialize(mpv) < 0) {
        // Destroys the instance that did not start, so the other methods find a null handle.
        m_handle.reset();
        m_unavailable = QStringLiteral("Video playback is unavailable: the player could not be started");
        return;
    }
    fn->observe_property(mpv, WidthId, "video-params/dw", MPV_FORMAT_INT64);
    fn->observe_property(mpv, HeightId, "video-params/dh", MPV_FORMAT_INT64);
    fn->observe_property(mpv, PositionId, "time-pos", MPV_FORMAT_DOUBLE);
    fn->observe_property(mpv, DurationId, "duration", MPV_FORMAT_DOUBLE);
    fn->observe_property(mpv, PauseId, "pause", MPV_FORMAT_FLAG);
    fn->set_wakeup_callback(mpv, wakeUp, this);
}

MpvPlayer::~MpvPlayer()
{
    // The renderer may keep the instance a little longer; it must not wake
    // an object that is gone.
    if (m_handle)
        m_handle->fn().set_wakeup_callback(m_handle->get(), nullptr, nullptr);
}

double MpvPlayer::aspectRatio() const
{
    // A side is 0 until mpv reports it and again when it becomes unavailable; 16:9 is used
    // meanwhile, which also avoids a division by zero.
    if (m_width < 1 || m_height < 1)
        return 16.0 / 9.0;
    return double(m_width) / double(m_height);
}

// Gives this load a number. The next beginLoading or a stop raises the counter, so a number handed
// out earlier no longer matches.
quint64 MpvPlayer::beginLoading()
{
    setStatus(Status::Loading);
    return ++m_load;
}

void MpvPlayer::fail(const QString& why)
{
    setStatus(Status::Failed, why);
}

void MpvPlayer::open(const QUrl& url, const HttpHeaders& headers, bool play)
{
    if (!m_handle)
        return fail(m_unavailable);
    const MpvFunctions& fn = m_handle->fn();
    mpv_handle* mpv = m_handle->get();
    m_source = url;
    for (const auto& [name, value] : mediaFileOptions(url))
        fn.set_property_string(mpv, name.constData(), value.constData());
    fn.set_property_string(mpv, "pause", play ? "no" : "yes");
    // Read when the file-loaded event arrives, so it is set before the load is sent.
    m_seekToStartOnLoad = !play;
    setStatus(Status::Loading);
    // A negative result means the command itself was refused. A file that fails later is reported
    // by the end-file event.
    if (loadFile(url, headers) < 0)
        setStatus(Status::Failed, QStringLiteral("The player refused the video"));
}

int MpvPlayer::loadFile(const QUrl& url, const HttpHeaders& headers)
{
    // The headers belong to this one file (an option of the load, dropped
    // when it ends), never to the player: nothing else it opens gets them.
    const QByteArray target = url.toString(QUrl::FullyEncoded).toUtf8();
    const QByteArray fields = perFileHeaderFields(headers);
    // The nodes point at local arrays and byte arrays, which is enough because mpv does not keep
    // them after command_node returns.
    mpv_node optionValues[] = {stringNode(fields.constData())};
    char* optionKeys[] = {const_cast<char*>("http-header-fields")};
    mpv_node_list optionList{1, optionValues, optionKeys};
    mpv_node options;
    options.format = MPV_FORMAT_NODE_MAP;
    options.u.list = &optionList;

    // The arguments go by name, so "options" does not depend on its position among those of
    // loadfile.
    mpv_node values[] = {stringNode("loadfile"), stringNode(target.constData()), stringNode("replace"), options};
    char* keys[] = {const_cast<char*>("name"), const_cast<char*>("url"), const_cast<char*>("flags"),
                    const_cast<char*>("options")};
    mpv_node_list list{4, values, keys};
    mpv_node command;
    command.format = MPV_FORMAT_NODE_MAP;
    command.u.list = &list;
    return m_handle->fn().command_node(m_handle->get(), &command, nullptr);
}

void MpvPlayer::setPaused(bool paused)
{
    if (m_handle)
        m_handle->fn().set_property_string(m_handle->get(), "pause", paused ? "yes" : "no");
}

void MpvPlayer::seek(double seconds)
{
    // Writes a decimal point whatever the locale: 12.5 becomes "12.500".
    const QByteArray to = QByteArray::number(seconds, 'f', 3);
    command({"seek", to.constData(), "absolute"});
}

void MpvPlayer::setVolume(int volume)
{
    if (!m_handle)
        return;
    // Clamped first, so 150 becomes 100; the variable is a double because MPV_FORMAT_DOUBLE makes
    // mpv read one through the pointer.
    double value = qBound(0, volume, 100);
    m_handle->fn().set_property(m_handle->get(), "volume", MPV_FORMAT_DOUBLE, &value);
}

void MpvPlayer::setAudioDevice(const QString& device)
{
    if (m_handle)
        m_handle->fn().set_property_string(m_handle->get(), "audio-device", device.toUtf8().constData());
}

void MpvPlayer::stop()
{
    ++m_load;
    command({"stop"});
    m_source.clear();
    setStatus(Status::Idle);
}

void MpvPlayer::command(std::initializer_list<const char*> args)
{
    if (!m_handle)
        return;
    std::vector<const char*> argv(args);
    // mpv finds the end of the arguments by this null.
    argv.push_back(nullptr);
    m_handle->fn().command(m_handle->get(), argv.data());
}

void MpvPlayer::drainEvents()
{
    if (!m_handle)
        return;
    for (;;) {
        // A timeout of 0 returns at once, with MPV_EVENT_NONE when the queue is empty. One wake-up
        // may stand for several events, so the loop runs until then. Each event is handled before
        // the next call, which invalidates its data.
        const mpv_event* event = m_handle->fn().wait_event(m_handle->get(), 0);
        if (!event || event->event_id == MPV_EVENT_NONE)
            return;
        handleEvent(*event);
    }
}

void MpvPlayer::handleEvent(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_FILE_LOADED:
        if (m_seekToStartOnLoad)
            seek(0);
        setStatus(Status::Ready);
        return;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        // Other reasons, such as a stop or a replaced file, leave the status as it is.
        if (end && end->reason == MPV_END_FILE_REASON_ERROR)
            setStatus(Status::Failed, QString::fromUtf8(m_handle->fn().error_string(end->error)));
        return;
    }
    case MPV_EVENT_PROPERTY_CHANGE:
        handleProperty(*static_cast<const mpv_event_property*>(event.data));
        return;
    default:
        return;
    }
}

void MpvPlayer::handleProperty(const mpv_event_property& property)
{
    // mpv reports an unavailable property without a value. Sizes and times then fall back to 0,
    // while the pause state keeps its last value.
    const bool known = property.format != MPV_FORMAT_NONE && property.data;
    const QByteArray name(property.name);
    if (name == "video-params/dw" || name == "video-params/dh") {
        const int value = known ? int(*static_cast<const int64_t*>(property.data)) : 0;
        int& side = name.endsWith("dw") ? m_width : m_height;
        // Width and height arrive as separate events, so a new size can signal twice.
        if (side != value) {
            side = value;
            Q_EMIT videoParamsChanged();
        }
    } else if (name == "time-pos") {
        m_position = known ? *static_cast<const double*>(property.data) : 0;
        Q_EMIT positionChanged();
    } else if (name == "duration") {
        m_duration = known ? *static_cast<const double*>(property.data) : 0;
        Q_EMIT durationChanged();
    } else if (name == "pause" && known) {
        const bool paused = *static_cast<const int*>(property.data) != 0;
        if (paused != m_paused) {
            m_paused = paused;
            Q_EMIT pausedChanged();
        }
    }
}

void MpvPlayer::setStatus(Status status, const QString& error)
{
    // The error text is compared too, so a second failure with another reason is still announced.
    if (status == m_status && error == m_error)
        return;
    m_status = status;
    m_error = error;
    Q_EMIT statusChanged();
}
