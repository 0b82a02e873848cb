#pragma once
// The library's two feed services over the links settings block and the
// real clock: the library's start makes them, its end stops and destroys
// them (LinkLibraryState::feedServices).

#include "links/feeds/RSS_ClearOld.h"
#include "links/feeds/RSS_Update.h"

struct FeedServices
{
    FeedServices();
    CRSS_Update update;
    CRSS_ClearOld clearOld;
};
