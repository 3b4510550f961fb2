// Banners and the count of live opponents.
#include "world/banner.h"

int32_t bannerActive;
int32_t enemyCount;

void ShowBanner(int) {}
