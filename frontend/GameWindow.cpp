#include "frontend/GameWindow.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <stb/stb_image_write.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <exception>
#include <future>
#include <thread>
#include <fstream>
#include <iostream>

#include "frontend/AdOverlay.h"
#include "frontend/AudioOut.h"
#include "frontend/GraphicsDriverPreload.h"
#include "frontend/InputMapper.h"
#include "frontend/Renderer.h"
#include "frontend/ScreenDrawer.h"
#include "platform/Runtime.h"

namespace busrun {

namespace {

constexpr const char* kTitle = "Bus Run";
constexpr const char* kHeadlessHint =
    "Run the game without a window instead: busrun --headless --script assets/demo/drive-through.txt";
constexpr double kFrameCap = 1.0 / 30.0;  // longer real frames count as this much
// How long the window tells where an F12 picture went.
constexpr double kNoticeSeconds = 4;
constexpr float kNoticeMargin = 24;
constexpr float kNoticePadding = 10;

// Hands a web link to the desktop's browser: the program gets the link as
// its one argument, with no shell in between.
void openInBrowser(const std::string& url) {
    std::string program = "xdg-open";
    std::string link = url;
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        std::cerr << "busrun: cannot start " << program << " to open a link\n";
        return;
    }
    // Reaped without waiting on it: the browser may live on after the game.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
}

std::string stampedName() {
    const auto now = std::chrono::system_clock::now();
    return "screenshot-" + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count()) + ".png";
}

}  // namespace

struct GameWindow::Impl {
    Runtime& runtime;
    WindowOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GraphicsDriverPreload> driver;  // the system's, loading for the window
    std::unique_ptr<Renderer> renderer;
    ScreenDrawer screens;
    AdOverlay ads;
    std::unique_ptr<AudioOut> audio;
    // The game's set-up, then the sound device's start and the screens'
    // font, while the window opens; after audio, so that it is waited for
    // before audio goes.
    std::future<void> gameReady;
    std::unique_ptr<InputMapper> input;
    bool quit = false;
    bool scripted = false;
    long long framesShown = 0;
    double runSeconds = 0;
    std::size_t nextScreenshot = 0;
    int resolutionRequestsApplied = 0;
    // A line the window shows at its foot for a while.
    std::string notice;
    double noticeUntil = 0;

    Impl(Runtime& rt, WindowOptions o) : runtime(rt), options(std::move(o)) {
        // The graphics driver starts loading before the display is opened.
        driver = std::make_unique<GraphicsDriverPreload>();
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
            const std::string error = SDL_GetError();
            // A game that cannot set up says so first, window or not.
            if (options.setUp) options.setUp();
            throw NoWindow("no display for the game window (" + error + "). " + kHeadlessHint);
        }
        // Loading the graphics driver takes most of the window's start: the
        // game readies itself meanwhile, then the sound device is looked for
        // (on a thread of its own) and the screens' font is laid out.
        gameReady = std::async(std::launch::async, [this] {
            if (options.setUp) options.setUp();
            audio = std::make_unique<AudioOut>();
            makeScreensContext();
        });
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        // A plain window: the renderer smooths the scene's edges itself, where that is cheap.
        window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) fail("cannot open the game window");
        context = SDL_GL_CreateContext(window);
        if (!context) fail("cannot create an OpenGL 3.3 core context");
        SDL_GL_MakeCurrent(window, context);
        SDL_GL_SetSwapInterval(options.script || !options.screenshotsAt.empty() ? 0 : 1);
        try {
            gameReady.get();
        } catch (...) {
            close();
            throw;
        }
        audio->waitForProbe();

        ImGui_ImplSDL2_InitForOpenGL(window, context);
        ImGui_ImplOpenGL3_Init("#version 330");
        renderer = std::make_unique<Renderer>();
        if (options.shadows) renderer->setShadows(*options.shadows ? Renderer::Shadows::On : Renderer::Shadows::Off);
        std::cerr << "busrun: " << renderer->describe() << '\n';
        input = std::make_unique<InputMapper>();
        syncDevice();
    }

    ~Impl() {
        input.reset();
        audio.reset();
        renderer.reset();
        if (ImGui::GetCurrentContext()) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    // The screens' ImGui context with its font laid out, needing no
    // graphics context yet: it is made on the loading thread.
    static void makeScreensContext() {
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to the game
        loadFont();
        // The glyphs drawn into the picture the font texture is made from.
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }

    // A readable font for the screens: a system sans-serif when there is
    // one, else the built-in font drawn at twice its size.
    static void loadFont() {
        constexpr float kFontPixels = 26;
        ImGuiIO& io = ImGui::GetIO();
        for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                 "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"}) {
            if (std::ifstream(path) && io.Fonts->AddFontFromFileTTF(path, kFontPixels)) return;
        }
        ImFontConfig config;
        config.SizePixels = kFontPixels;
        io.Fonts->AddFontDefault(&config);
    }

    // A window or context that cannot be made. A game that could not set
    // up either says that instead, as it did before any window was tried.
    [[noreturn]] void fail(const std::string& what) {
        const std::string message = what + " (" + SDL_GetError() + "). " + kHeadlessHint;
        std::exception_ptr setUpFailure;
        try {
            gameReady.get();
        } catch (...) {
            setUpFailure = std::current_exception();
        }
        close();
        if (setUpFailure) std::rethrow_exception(setUpFailure);
        throw NoWindow(message);
    }

    // What the constructor made so far, let go when it cannot finish.
    void close() {
        if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
        audio.reset();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        context = nullptr;
        window = nullptr;
    }

    void syncDevice() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        runtime.device().screenWidth = w;
        runtime.device().screenHeight = h;
    }

    // What the game asked of the device since the last frame: a new
    // resolution (or full screen), a quality preset, to close.
    void applyDeviceRequests() {
        Device& device = runtime.device();
        if (device.quitRequested) quit = true;
        renderer->setQualityLevel(device.qualityLevel);
        if (device.resolutionRequests == resolutionRequestsApplied) return;
        resolutionRequestsApplied = device.resolutionRequests;
        SDL_SetWindowFullscreen(window, device.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        // The device facts follow when the window reports its new size.
        if (!device.fullscreen) SDL_SetWindowSize(window, device.screenWidth, device.screenHeight);
    }

    void toggleFullscreen() {
        const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        runtime.device().fullscreen = !full;
    }

    void pumpEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            ImGui_ImplSDL2_ProcessEvent(&e);
            if (e.type == SDL_QUIT) quit = true;
            if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) toggleFullscreen();
            if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F8) ads.toggleTestPanel();
            if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F12) screenshotForThePlayer();
            if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F5 && options.reloadScreens) options.reloadScreens();
            if (e.type == SDL_WINDOWEVENT) windowEvent(e.window);
            if (!scripted && !ImGui::GetIO().WantCaptureKeyboard) input->handle(e, runtime);
        }
    }

    void windowEvent(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED: runtime.device().applicationPause.raise(true); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED: runtime.device().applicationPause.raise(false); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: syncDevice(); break;
            default: break;
        }
    }

    // Draws what the game shows now into the back buffer: the scene, then
    // its screens on top.
    void drawFrame() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        renderer->draw(runtime, w, h);
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        screens.draw(runtime, w, h);
        ads.draw(runtime, w, h);
        drawNotice(w, h);
        ImGui::Render();
        glViewport(0, 0, w, h);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }

    // Draws the frame and puts it on screen.
    void present() {
        keepScreenOnIfAsked();
        drawFrame();
        audio->update(runtime);
        takeDueScreenshots();
        SDL_GL_SwapWindow(window);
        ++framesShown;
    }

    void keepScreenOnIfAsked() {
        if (runtime.device().keepScreenOn && SDL_IsScreenSaverEnabled()) SDL_DisableScreenSaver();
    }

    void takeDueScreenshots() {
        while (nextScreenshot < options.screenshotsAt.size() && runSeconds >= options.screenshotsAt[nextScreenshot].first)
            screenshot(options.screenshotsAt[nextScreenshot++].second);
    }

    // F12: a picture in the data folder, and the window says where it went.
    void screenshotForThePlayer() {
        const std::string file = (options.dataDir / stampedName()).string();
        notice = screenshot(file) ? "Screenshot saved to " + file : "Could not save the screenshot to " + file;
        noticeUntil = runSeconds + kNoticeSeconds;
    }

    // Drawn above everything else the window shows, ads included.
    void drawNotice(int w, int h) {
        if (notice.empty() || runSeconds >= noticeUntil) return;
        ImDrawList* top = ImGui::GetForegroundDrawList();
        const ImVec2 size = ImGui::CalcTextSize(notice.c_str());
        const ImVec2 at(static_cast<float>(w) / 2 - size.x / 2, static_cast<float>(h) - kNoticeMargin - size.y);
        const ImVec2 pad(kNoticePadding, kNoticePadding);
        top->AddRectFilled(ImVec2(at.x - pad.x, at.y - pad.y), ImVec2(at.x + size.x + pad.x, at.y + size.y + pad.y),
                           IM_COL32(20, 20, 20, 220), kNoticePadding);
        top->AddText(at, IM_COL32(255, 255, 255, 255), notice.c_str());
    }

    // The back buffer as it will be shown, as a PNG; false when it could
    // not be written.
    bool screenshot(const std::string& file) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        stbi_flip_vertically_on_write(1);
        if (!stbi_write_png(file.c_str(), w, h, 3, pixels.data(), w * 3)) {
            std::cerr << "busrun: cannot write the screenshot " << file << '\n';
            return false;
        }
        runtime.log().line("Screenshot " + file);
        return true;
    }

    void step(double realSeconds) {
        runSeconds += realSeconds;
        if (options.quitAfter && runSeconds >= *options.quitAfter) quit = true;
    }

    int play() {
        runtime.links().setOpener(openInBrowser);
        if (options.boot) options.boot();
        auto last = std::chrono::steady_clock::now();
        while (!quit) {
            pumpEvents();
            const auto now = std::chrono::steady_clock::now();
            const double dt = std::min(std::chrono::duration<double>(now - last).count(), kFrameCap);
            last = now;
            int w = 0;
            SDL_GetWindowSize(window, &w, nullptr);
            input->apply(runtime, w);
            runtime.frame(static_cast<float>(dt));
            applyDeviceRequests();
            step(dt);
            present();
        }
        return 0;
    }

    int playScript() {
        scripted = true;
        // A script's pictures show each screen whole, never mid-fade.
        screens.setAnimated(false);
        const auto afterFrame = [this](double seconds) {
            applyDeviceRequests();
            pumpEvents();
            step(seconds);
            present();
        };
        const auto shoot = [this](const std::string& file) {
            // What the last frame showed, drawn again into the back buffer.
            drawFrame();
            screenshot(file);
        };
        return options.script(afterFrame, shoot);
    }
};

GameWindow::GameWindow(Runtime& runtime, WindowOptions options)
    : impl_(std::make_unique<Impl>(runtime, std::move(options))) {}

GameWindow::~GameWindow() = default;

int GameWindow::run() {
    const auto begin = std::chrono::steady_clock::now();
    const int status = impl_->options.script ? impl_->playScript() : impl_->play();
    impl_->runtime.settings().save();
    if (impl_->options.stats) {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        std::cerr << "busrun: " << impl_->framesShown << " frames in " << wall << " s: "
                  << static_cast<double>(impl_->framesShown) / wall << " frames per second\n";
    }
    return status;
}

}  // namespace busrun
