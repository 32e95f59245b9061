#pragma once

namespace pv {
class ClassDB;
}

/// Registers the camera behaviours: the follow camera, its update-mode enumeration and the camera
/// point switcher (again: no-op).
void RegisterCameraClasses(pv::ClassDB& db);
