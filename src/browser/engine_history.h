// The engine adapter's views made with their web process before an engine needs them, and the
// blank history of a fresh visitor session (engine_history.cpp).
#pragma once

#include "browser/web_engine.h"

namespace orbeta::browser {

// The address a started view asks for: a page of the kiosk's own, refused, so that nothing is
// requested and nothing enters the history.
extern const char kStartingPage[];

// The view of StartFirstWebProcess, until the first engine takes it.
StartedView& FirstStartedView();
// The web context of the first visitor's session, shared by the engines made without an opener.
WebKitWebContext* SharedContext();
// A web context for a new visitor's session, with a network session of its own: the data
// clearing does not reach what a network session keeps in memory (the user and password a page
// gave for HTTP authentication), so each visitor's session starts in a context of its own.
// The caller owns the reference.
WebKitWebContext* NewSessionContext();
// Makes `started`'s view in `context` (the first session's by default) and starts its web
// process; nothing while it has a view whose process has not ended (one whose process ended
// is dropped first).
void StartView(StartedView& started, WebKitWebContext* context = SharedContext());
// The view, or null when there is none or its web process has ended (that view is dropped).
// `startingPageToCome` tells whether the question of its starting page is still to come.
WebKitWebView* TakeStartedView(StartedView& started, bool& startingPageToCome);
void DropStartedView(StartedView& started);

// Once a first page is there, so that the kiosk's start does not wait for it.
void PrepareBlankSession(WebKitWebView* view);

}  // namespace orbeta::browser
