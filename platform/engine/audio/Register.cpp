/*
 * Registers the audio types and settles which AudioBackend an engine uses. The first install
 * decides; later calls return that backend and drop the one they were given.
 */
#include "platform/engine/audio/Register.h"

#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/RecordingAudioBackend.h"

namespace pv {

void RegisterAudioClasses(ClassDB& db) {
    db.RegisterAsset<AudioClip>("AudioClip", &AudioClip::Load);
    db.Register<AudioSource>("AudioSource");
}

AudioBackend& InstallAudio(Engine& engine, std::unique_ptr<AudioBackend> backend) {
    RegisterAudioClasses(engine.Classes());
    if (AudioBackend* existing = engine.Service<AudioBackend>()) return *existing;
    if (!backend) backend = std::make_unique<RecordingAudioBackend>(engine);
    AudioBackend& added = engine.AddService(std::move(backend));
    // Tested on the added object, so a recorder passed in by the caller also becomes reachable
    // under its own type.
    if (auto* recorder = dynamic_cast<RecordingAudioBackend*>(&added))
        engine.ExposeService<RecordingAudioBackend>(*recorder);
    return added;
}

} // namespace pv
