// The browser's sound output: Web Audio, on the same sound files as the desktop.
//
// Browsers keep a page silent until the player has touched it or pressed a key: the audio
// context starts suspended and resumes at the first such gesture. Music asked for before then
// plays silently as far as the game can tell (it is playing, its place moves on with the wall
// clock), and at the gesture it is heard from the place it has reached, so the music is where
// it would have been. An effect asked for before then is not heard at all: a late click or
// chime would be out of place. Files are decoded once, by the browser, and kept by path.
// (The page's code below is C preprocessor tokens: JavaScript's === and !== do not survive it,
// so it compares with == and !=.)
#include <emscripten.h>

#include <memory>

#include "engine/services/AudioBackend.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

// The page's side of the output, in Module.tarvoloAudio. 0 without Web Audio.
EM_JS(int, webAudioOpen, (), {
    if (Module.tarvoloAudio) return 1;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var A = {ctx : new Context(), buffers : {}, music : null, effects : {}};
    Module.tarvoloAudio = A;
    var now = function() {
        return performance.now() / 1000;
    };
    A.decode = function(path, done) {
        if (A.buffers[path]) {
            done(A.buffers[path]);
            return;
        }
        var bytes;
        try {
            bytes = FS.readFile(path);
        } catch (e) {
            done(null);
            return;
        }
        A.ctx.decodeAudioData(
            bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length),
            function(buffer) {
                A.buffers[path] = buffer;
                done(buffer);
            },
            function() {
                console.warn("cannot decode the sound " + path);
                done(null);
            });
    };
    // Where the music is, in seconds from its start, heard or not.
    A.place = function(m) {
        return m.paused ? m.offset : m.offset + now() - m.anchor;
    };
    A.silence = function(m) {
        if (!m.source) return;
        var source = m.source;
        m.source = null;
        source.stop();
    };
    // Makes the music heard from its place, when it can be: decoded, not paused, sound allowed.
    A.sound = function() {
        var m = A.music;
        if (!m || m.paused || m.ended || m.source || !m.buffer || A.ctx.state != "running") return;
        var place = A.place(m);
        var length = m.buffer.duration;
        if (m.loop) {
            place = place % length;
        } else if (place >= length) {
            m.ended = true;
            return;
        }
        var source = A.ctx.createBufferSource();
        source.buffer = m.buffer;
        source.loop = m.loop;
        source.connect(A.ctx.destination);
        source.onended = function() {
            if (m.source != source) return;
            m.source = null;
            m.ended = true;
        };
        m.source = source;
        source.start(0, place);
    };
    A.ctx.onstatechange = function() {
        if (A.ctx.state == "running") A.sound();
    };
    var allow = function() {
        if (A.ctx.state != "running") A.ctx.resume();
    };
    [ "pointerdown", "mousedown", "touchstart", "keydown" ].forEach(
        function(type) { window.addEventListener(type, allow, true); });
    return 1;
});

EM_JS(void, webAudioPlayMusic, (const char* file, int loop), {
    var A = Module.tarvoloAudio;
    if (A.music) A.silence(A.music);
    var path = UTF8ToString(file);
    var m = {
        loop : !!loop,
        offset : 0,
        anchor : performance.now() / 1000,
        paused : false,
        ended : false,
        source : null,
        buffer : null
    };
    A.music = m;
    A.decode(
        path, function(buffer) {
            if (A.music != m) return;
            if (!buffer) {
                m.ended = true;
                return;
            }
            m.buffer = buffer;
            A.sound();
        });
});

EM_JS(void, webAudioStopMusic, (), {
    var A = Module.tarvoloAudio;
    if (A.music) A.silence(A.music);
    A.music = null;
});

EM_JS(void, webAudioPauseMusic, (), {
    var A = Module.tarvoloAudio;
    var m = A.music;
    if (!m || m.paused) return;
    m.offset = A.place(m);
    m.paused = true;
    A.silence(m);
});

EM_JS(void, webAudioResumeMusic, (), {
    var A = Module.tarvoloAudio;
    var m = A.music;
    if (!m || !m.paused) return;
    m.paused = false;
    m.anchor = performance.now() / 1000;
    A.sound();
});

EM_JS(int, webAudioMusicPlaying, (), {
    var A = Module.tarvoloAudio;
    var m = A.music;
    if (!m || m.paused || m.ended) return 0;
    if (m.buffer && !m.loop && A.place(m) >= m.buffer.duration) m.ended = true;
    return m.ended ? 0 : 1;
});

EM_JS(void, webAudioPlayEffect, (unsigned id, const char* file), {
    var A = Module.tarvoloAudio;
    var e = {source : null};
    A.effects[id] = e;
    if (A.ctx.state != "running") {
        delete A.effects[id];
        return;
    }
    A.decode(
        UTF8ToString(file), function(buffer) {
            if (A.effects[id] != e) return;
            if (!buffer) {
                delete A.effects[id];
                return;
            }
            var source = A.ctx.createBufferSource();
            source.buffer = buffer;
            source.connect(A.ctx.destination);
            source.onended = function() {
                if (A.effects[id] == e) delete A.effects[id];
            };
            e.source = source;
            source.start();
        });
});

EM_JS(void, webAudioStopEffect, (unsigned id), {
    var A = Module.tarvoloAudio;
    var e = A.effects[id];
    if (!e) return;
    delete A.effects[id];
    if (e.source) e.source.stop();
});

EM_JS(void, webAudioStopAllEffects, (), {
    var A = Module.tarvoloAudio;
    var effects = A.effects;
    A.effects = {};
    Object.keys(effects).forEach(function(id) {
        if (effects[id].source) effects[id].source.stop();
    });
});

EM_JS(int, webAudioEffectPlaying, (unsigned id),
      { return Module.tarvoloAudio.effects[id] ? 1 : 0; });

class WebAudioBackend final : public AudioBackend {
public:
    bool playMusic(const std::string& path, bool loop) override {
        webAudioPlayMusic(path.c_str(), loop ? 1 : 0);
        return true;
    }
    void stopMusic() override { webAudioStopMusic(); }
    void pauseMusic() override { webAudioPauseMusic(); }
    void resumeMusic() override { webAudioResumeMusic(); }
    bool isMusicPlaying() const override { return webAudioMusicPlaying() != 0; }

    bool playEffect(unsigned id, const std::string& path) override {
        webAudioPlayEffect(id, path.c_str());
        return true;
    }
    void stopEffect(unsigned id) override { webAudioStopEffect(id); }
    void stopAllEffects() override { webAudioStopAllEffects(); }
    bool isEffectPlaying(unsigned id) const override { return webAudioEffectPlaying(id) != 0; }
};

}  // namespace

std::unique_ptr<AudioBackend> makeWebAudioBackend() {
    if (!webAudioOpen()) {
        logWrite(LogPriority::Warn, "AudioEngine", "this browser has no Web Audio: no sound");
        return nullptr;
    }
    return std::make_unique<WebAudioBackend>();
}

}  // namespace engine
