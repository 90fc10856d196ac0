/*
 * Draws the current player's video into a Qt Quick framebuffer and counts the frames. The item
 * belongs to the UI thread; its renderer copies the player's handle in synchronize, while Qt holds
 * that thread still, and keeps its own reference for drawing. mpv's callback asks the item for an
 * update, which leads to render, which in turn posts frameRendered back to the item. Both posts go
 * through the shared Wakeup, whose mutex and item pointer let the item be destroyed while mpv or
 * the renderer is still running.
 */
#include "services/video/mpv_video_item.h"

#include "services/video/mpv_handle.h"
#include "services/video/mpv_player.h"

#include <mpv/render_gl.h>

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQuickWindow>

namespace {

void* procAddress(void*, const char* name)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

// From mpv's threads: a new frame is ready to be drawn.
void frameReady(void* context)
{
    auto* wakeup = static_cast<MpvVideoItem::Wakeup*>(context);
    // Held until the call is queued, so the item's destructor cannot finish between the check and
    // the post.
    std::lock_guard lock(wakeup->mutex);
    if (wakeup->item)
        QMetaObject::invokeMethod(wakeup->item, "update", Qt::QueuedConnection);
}

class MpvRenderer : public QQuickFramebufferObject::Renderer {
public:
    explicit MpvRenderer(std::shared_ptr<MpvVideoItem::Wakeup> wakeup) : m_wakeup(std::move(wakeup)) {}
    ~MpvRenderer() override { release(); }

    void synchronize(QQuickFramebufferObject* item) override
    {
        auto* video = static_cast<MpvVideoItem*>(item);
        std::shared_ptr<MpvHandle> handle = video->handle();
        if (handle != m_handle) {
            // The render context belongs to the old handle, so it goes before the new one is
            // stored; render then creates another.
            release();
            m_handle = std::move(handle);
        }
    }

    QOpenGLFramebufferObject* createFramebufferObject(const QSize& size) override
    {
        return new QOpenGLFramebufferObject(size, QOpenGLFramebufferObject::CombinedDepthStencil);
    }

    void render() override
    {
        QOpenGLFramebufferObject* fbo = framebufferObject();
        if (m_handle && !m_context)
            createContext();
        if (!m_context) {
            QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
            gl->glClearColor(0, 0, 0, 1);
            gl->glClear(GL_COLOR_BUFFER_BIT);
            return;
        }
        // The size comes from the framebuffer, in device pixels: a 640x360 item at a pixel ratio
        // of 2 is drawn at 1280x720.
        mpv_opengl_fbo target{int(fbo->handle()), fbo->width(), fbo->height(), 0};
        int flipY = 0;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &target},
                                     {MPV_RENDER_PARAM_FLIP_Y, &flipY},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        m_handle->fn().render_context_render(m_context, params);
        std::lock_guard lock(m_wakeup->mutex);
        if (m_wakeup->item)
            QMetaObject::invokeMethod(m_wakeup->item, "frameRendered", Qt::QueuedConnection);
    }

private:
    void createContext()
    {
        mpv_opengl_init_params gl{procAddress, nullptr};
        const char* api = MPV_RENDER_API_TYPE_OPENGL;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(api)},
                                     {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (m_handle->fn().render_context_create(&m_context, m_handle->get(), params) < 0) {
            m_context = nullptr;
            // With the handle dropped, render paints black, and the next synchronize sees a
            // difference and takes the player's handle again for another try.
            m_handle.reset();
            return;
        }
        m_handle->fn().render_context_set_update_callback(m_context, frameReady, m_wakeup.get());
    }

    void release()
    {
        // The context must be freed before the handle is let go, since this may be the last
        // reference to the mpv instance. Freeing it also ends the callbacks that use the raw
        // Wakeup pointer.
        if (m_context)
            m_handle->fn().render_context_free(m_context);
        m_context = nullptr;
        m_handle.reset();
    }

    std::shared_ptr<MpvVideoItem::Wakeup> m_wakeup;
    std::shared_ptr<MpvHandle> m_handle;
    mpv_render_context* m_context = nullptr;
};

} // namespace

MpvVideoItem::MpvVideoItem(QQuickItem* parent) : QQuickFramebufferObject(parent)
{
    // mpv draws with OpenGL's origin at the bottom.
    setMirrorVertically(true);
    m_wakeup->item = this;
}

MpvVideoItem::~MpvVideoItem()
{
    std::lock_guard lock(m_wakeup->mutex);
    m_wakeup->item = nullptr;
}

QQuickFramebufferObject::Renderer* MpvVideoItem::createRenderer() const
{
    return new MpvRenderer(m_wakeup);
}

void MpvVideoItem::setPlayer(MpvPlayer* player)
{
    if (m_player == player)
        return;
    m_player = player;
    Q_EMIT playerChanged();
    // Schedules a synchronize, where the renderer picks up the new player's handle.
    update();
}

std::shared_ptr<MpvHandle> MpvVideoItem::handle() const
{
    return m_player ? m_player->handle() : nullptr;
}

void MpvVideoItem::frameRendered()
{
    ++m_frames;
    Q_EMIT framesRenderedChanged();
}
