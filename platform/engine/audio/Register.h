#pragma once
#include <memory>

namespace pv {

class AudioBackend;
class ClassDB;
class Engine;

/// Registers the audio clip asset and the audio source (again: no-op).
void RegisterAudioClasses(ClassDB& db);
/// Registers the classes and makes backend the engine's AudioBackend; without a backend
/// (headless) a RecordingAudioBackend. A second call keeps the first backend.
AudioBackend& InstallAudio(Engine& engine, std::unique_ptr<AudioBackend> backend = nullptr);

} // namespace pv
