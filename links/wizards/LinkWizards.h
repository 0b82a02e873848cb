#pragma once
// Puts the links library's wizards behind the feed layer's seams (the
// build-query wizard for the root's query editing, the discover-feed wizard
// for a page's links). The library calls it
// once at start on the main thread.

void InstallLinkWizards();

// Puts the feed commands' scope questions (Remove Old Headlines, Update All
// Feeds), the headline dialogs, the add-headline wizard, the folder replace
// question and the export save dialog behind the node's commands.
void InstallFeedScopeDialogs();
