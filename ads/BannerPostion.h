#pragma once
#include "platform/engine/reflection/EnumTable.h"

/// Where a banner sits. Kept for the scenes that name it; no operation takes it.
enum class BannerPostion { TopLeft = 0, TopRight = 1 };

inline constexpr pv::EnumEntry<BannerPostion> kBannerPostionNames[] = {{"TopLeft", BannerPostion::TopLeft},
                                                                       {"TopRight", BannerPostion::TopRight}};
