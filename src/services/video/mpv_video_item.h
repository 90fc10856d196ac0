#pragma once

#include <QPointer>
#include <QQuickFramebufferObject>
#include <memory>
#include <mutex>

class MpvPlayer;
class MpvHandle;

// Draws a player's frames through libmpv's OpenGL render API. Needs the
// OpenGL scene graph (chosen before the first window); elsewhere it stays
// black. The item only shows frames: the controls are the view's own.
class MpvVideoItem : public QQuickFramebufferObject {
    Q_OBJECT
    Q_MOC_INCLUDE("services/video/mpv_player.h")
    Q_PROPERTY(MpvPlayer* player READ player WRITE setPlayer NOTIFY playerChanged)
    // Frames drawn so far (tests wait for the first).
    Q_PROPERTY(int framesRendered READ framesRendered NOTIFY framesRenderedChanged)

public:
    // What mpv's render thread and the item share: the item to wake, cleared
    // when the item goes.
    struct Wakeup {
        std::mutex mutex;
        MpvVideoItem* item = nullptr;
    };

    explicit MpvVideoItem(QQuickItem* parent = nullptr);
    ~MpvVideoItem() override;

    Renderer* createRenderer() const override;

    MpvPlayer* player() const { return m_player; }
    void setPlayer(MpvPlayer* player);
    int framesRendered() const { return m_frames; }

    std::shared_ptr<MpvHandle> handle() const;
    std::shared_ptr<Wakeup> wakeup() const { return m_wakeup; }

    Q_INVOKABLE void frameRendered();

Q_SIGNALS:
    void playerChanged();
    void framesRenderedChanged();

private:
    QPointer<MpvPlayer> m_player;
    std::shared_ptr<Wakeup> m_wakeup = std::make_shared<Wakeup>();
    int m_frames = 0;
};
