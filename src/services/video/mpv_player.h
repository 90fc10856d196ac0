#pragma once

#include "core/http_adapters/http_request_options.h"

#include <QObject>
#include <QUrl>
#include <memory>

class MpvHandle;

// A video player over one libmpv instance, set up the way every player of
// the program is (no user configuration, a 32 MiB buffer, errors only, the
// protocol whitelist of its medium). It draws only into an MpvVideoItem.
// Without the library it stays unavailable and every open fails with the
// engine's reason. UI thread only.
class MpvPlayer : public QObject {
    Q_OBJECT
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY statusChanged)
    Q_PROPERTY(int videoWidth READ videoWidth NOTIFY videoParamsChanged)
    Q_PROPERTY(int videoHeight READ videoHeight NOTIFY videoParamsChanged)
    // Width over height of the frame; 16:9 while unknown or either side is below 1.
    Q_PROPERTY(double aspectRatio READ aspectRatio NOTIFY videoParamsChanged)
    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(bool paused READ isPaused WRITE setPaused NOTIFY pausedChanged)
    Q_PROPERTY(QUrl source READ source NOTIFY statusChanged)

public:
    enum class Status { Idle, Loading, Ready, Failed };
    Q_ENUM(Status)

    explicit MpvPlayer(QObject* parent = nullptr);
    ~MpvPlayer() override;

    Status status() const { return m_status; }
    QString errorString() const { return m_error; }
    int videoWidth() const { return m_width; }
    int videoHeight() const { return m_height; }
    double aspectRatio() const;
    double position() const { return m_position; }
    double duration() const { return m_duration; }
    bool isPaused() const { return m_paused; }
    QUrl source() const { return m_source; }

    // Loading until the source is known (the caller resolves it); the ticket
    // tells a late answer from the load that is current.
    quint64 beginLoading();
    bool isCurrentLoad(quint64 ticket) const { return ticket == m_load; }
    void fail(const QString& why);
    // Opens `url` with the given request headers, which go with this file
    // only; paused and at the start unless `play`.
    void open(const QUrl& url, const HttpHeaders& headers, bool play);

    Q_INVOKABLE void setPaused(bool paused);
    Q_INVOKABLE void seek(double seconds);
    Q_INVOKABLE void setVolume(int volume);
    Q_INVOKABLE void setAudioDevice(const QString& device);
    Q_INVOKABLE void stop();

    // For the video item's renderer; null without the library.
    std::shared_ptr<MpvHandle> handle() const { return m_handle; }

Q_SIGNALS:
    void statusChanged();
    void videoParamsChanged();
    void positionChanged();
    void durationChanged();
    void pausedChanged();

private:
    Q_INVOKABLE void drainEvents();
    void handleEvent(const struct mpv_event& event);
    void handleProperty(const struct mpv_event_property& property);
    void setStatus(Status status, const QString& error = {});
    void command(std::initializer_list<const char*> args);
    // "loadfile" with the headers as an option of that file; mpv's result.
    int loadFile(const QUrl& url, const HttpHeaders& headers);

    std::shared_ptr<MpvHandle> m_handle;
    QString m_unavailable;
    Status m_status = Status::Idle;
    QString m_error;
    QUrl m_source;
    int m_width = 0;
    int m_height = 0;
    double m_position = 0;
    double m_duration = 0;
    bool m_paused = true;
    bool m_seekToStartOnLoad = false;
    quint64 m_load = 0;
};
