#include "front/desktop/GlStart.h"

#include "render/View.h"

namespace roadside::desktop {
namespace {

// The atlas uploaded in the second context, as an image for the first.
struct Upload {
    std::string error;
    void* image = nullptr;
};

} // namespace

std::future<GlStart> startGl(EglContext& egl, render::View& view, std::function<std::string()> loadAssets,
                             std::function<double()> clock) {
    return std::async(
        std::launch::async, [&egl, &view, loadAssets = std::move(loadAssets), clock = std::move(clock)] {
            GlStart r;
            std::shared_future<std::string> assets = std::async(std::launch::async, loadAssets).share();
            render::Renderer& renderer = view.renderer();
            // The upload takes longest, so its context comes first and it
            // starts as soon as the atlas is read. Meanwhile the context that
            // will draw builds the shader program and draws once offscreen.
            EglContext uploader;
            std::future<Upload> upload;
            r.context = egl.open();
            if (r.context.empty() && uploader.createOn(egl).empty())
                upload = std::async(std::launch::async, [&] {
                    Upload u;
                    if (!assets.get().empty() || !uploader.makeCurrent(false).empty()) return u;
                    u.error = renderer.initTexture(view.texture());
                    if (u.error.empty()) u.image = uploader.exportTexture(renderer.textureName());
                    renderer.finish();
                    uploader.release();
                    return u;
                });
            if (r.context.empty()) r.context = egl.create();
            if (r.context.empty()) r.context = egl.makeCurrent(true);
            r.contextAt = clock();
            if (r.context.empty()) r.gl = renderer.initProgram();
            r.assets = assets.get();
            r.assetsAt = clock();
            bool ready = r.context.empty() && r.assets.empty() && r.gl.empty();
            if (ready && egl.hasOffscreen()) renderer.warmUp(view.texture());
            Upload u = upload.valid() ? upload.get() : Upload{};
            unsigned imported = ready && u.image ? egl.importTexture(u.image) : 0;
            // Without images between contexts the atlas uploads again here.
            // The pixels stay until the context draws into the window.
            if (imported)
                renderer.useTexture(imported);
            else if (ready)
                r.gl = !u.error.empty() ? u.error : renderer.initTexture(view.texture());
            r.glAt = clock();
            egl.release();
            return r;
        });
}

} // namespace roadside::desktop
