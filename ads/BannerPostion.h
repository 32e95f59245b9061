#pragma once

/// Where a banner sits. Kept for the scenes that name it; no operation takes it.
enum class BannerPostion { TopLeft = 0, TopRight = 1 };
