#pragma once
// The library's two feed services, made on first use with the links
// settings block and the real clock, stopped and destroyed at shut-down.

#include "links/feeds/RSS_ClearOld.h"
#include "links/feeds/RSS_Update.h"

struct FeedServices
{
    FeedServices();
    CRSS_Update update;
    CRSS_ClearOld clearOld;
};

FeedServices &feedServices();
