#pragma once
// Retained UI on canvases: rectangles anchored to their parent, widgets that raise callback
// lists, pointer routing that keeps presses over the UI away from the world below.
//
// Layout. A Canvas object is the root; UI objects are its descendants, each with a
// RectTransform. Canvas units have their origin at the canvas's lower-left corner, y up; the
// canvas is `referenceResolution` scaled to the window (match width or height). Inside a
// canvas the objects' own transforms (local position, rotation, scale) are not used: a UI
// object is placed only by its RectTransform's anchors, pivot, anchoredPosition and sizeDelta.
//
// Drawing. The canvas is one screen-space drawable on its sorting layer; it draws its subtree
// in hierarchy order (parents first, later siblings on top). ScrollViews and RectMasks clip
// their children; an open drop-down list is drawn last. A canvas inside another canvas is drawn
// (and hit) on its own, over the whole window.
//
// Pointer. Before the world's pointer reports, the UI finds the topmost raycast target under
// the pointer across all canvases (highest sorting layer and order first). If there is one,
// the world does not see the pointer this frame (Input::pointerOverUi). The press goes to the
// nearest selectable at or above that target; an active modal Panel blocks everything drawn
// below it.
//
// Each part has its header beside its source in platform/core/ui/; game code includes this one.
#include "platform/core/ui/canvas.h"
#include "platform/core/ui/dropdown.h"
#include "platform/core/ui/graphics.h"
#include "platform/core/ui/scroll_view.h"
#include "platform/core/ui/selectables.h"
#include "platform/core/ui/text_input.h"
#include "platform/core/ui/ui_system.h"
#include "platform/core/ui/utf8.h"
