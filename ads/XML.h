#pragma once
#include "platform/engine/reflection/EnumTable.h"

/// Which configuration document is being read: the shipped one, the global remote one or the
/// account remote one. The sequence goes Local, then AGlobal, then Global, which is final.
enum class XML { Local = 0, Global = 1, AGlobal = 2 };

inline constexpr pv::EnumEntry<XML> kXMLNames[] = {
    {"Local", XML::Local}, {"Global", XML::Global}, {"AGlobal", XML::AGlobal}};
