/*
 * Keeps the engine's music player in step with the game: the first Update hands it the track, and
 * each Update passes on the music switch and the pause flag.
 */
#include "ui/BackgroundMusicBehaviour.hpp"

#include <stdexcept>

#include "config/Registry.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Audio.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Resources.hpp"
#include "engine/Scene.hpp"

void BackgroundMusicBehaviour::Update() {
    engine::Engine& engine = GetGameObject()->GetScene().GetEngine();
    engine::MusicPlayer& music = engine.GetMusic();
    if (!_started) {
        _started = true;
        engine::ResourceStore& store = engine.GetResources();
        try {
            music.SetTrack(store.GetClip(Track));
        } catch (const std::out_of_range&) {
            // With no such clip in the store, an empty one takes its name, so the second lookup
            // succeeds and the exception goes no further.
            store.AddClip(engine::AudioClip{Track, 0.0f, ""});
            music.SetTrack(store.GetClip(Track));
        }
    }
    // Read every frame, so a switch flipped anywhere (the settings, a script's save) is followed at once.
    music.SetEnabled(Registry::MusicOn());
    music.SetHeld(Contexts::sharedInstance().uI.isPaused());
}
