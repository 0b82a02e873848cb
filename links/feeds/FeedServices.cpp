/*
 * Constructs both services from linkSettings(), update first, as the members are declared.
 */
#include "links/feeds/FeedServices.h"

#include "links/feeds/LinkSettings.h"

FeedServices::FeedServices()
    : update(linkSettings())
    , clearOld(linkSettings())
{
}
