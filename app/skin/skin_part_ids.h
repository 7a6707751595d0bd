#pragma once
// The numbers of the skin's parts. Every page names the pictures it draws
// by these numbers; the part table (skin_parts.h) says where each one lies
// in the skin picture for the current screen form. Sizes below are those
// of a standard 240 x 320 screen; 640-wide and high-resolution screens use
// the same parts at twice the size.

namespace lexaro::app {

enum SkinPart : int {
    kPartNone = -1,

    // Backgrounds. The page background has a header band (title painted by
    // the page into the header's right part, the top-left 50 x 25 pixels
    // open the start menu), a body and a soft-key bar; the dialog
    // background is the calmer one of forms and dialogs.
    kPartPageBackground = 0,    // full screen
    kPartPopupBackground = 1,   // pop-up windows (context topics, sound level, value entry)
    kPartDialogBackground = 2,  // full screen
    kPartFormBackground = 3,    // the dialog background's upper part, above the input panel

    // Soft-key labels and header buttons.
    kPartSoftKeyLeft = 4,  // 96 x 22
    kPartSoftKeyLeftPressed = 5,
    kPartSoftKeyRight = 6,
    kPartSoftKeyRightPressed = 7,
    kPartCloseButton = 8,  // 22 x 22
    kPartCloseButtonPressed = 9,
    kPartUpLevelButton = 10,  // "Go upper level"
    kPartUpLevelButtonPressed = 11,
    kPartBackwardButton = 12,  // "Go backward"
    kPartBackwardButtonPressed = 13,
    kPartBackwardButtonDisabled = 14,

    // Main window backgrounds by screen form (drawn by mainWindowPaintList).
    kPartMainBackground = 15,          // portrait and square screens
    kPartMainLandscapeLeft = 16,       // landscape: left part with the emblem
    kPartMainLandscapeMiddle = 17,     // landscape: middle
    kPartMainLandscapeRight = 18,      // landscape: right edge
    kPartMainBottomEdge = 19,          // portrait and square: bottom edge
    kPartMainLandscapeBottomEdge = 20, // landscape: bottom edge

    kPartForwardButton = 21,  // "Go forward"
    kPartForwardButtonPressed = 22,
    kPartForwardButtonDisabled = 23,

    // Phrase page.
    kPartPlayButton = 24,  // 24 x 24, says the translation; pressed while it plays
    kPartPlayButtonPressed = 25,
    kPartPlayButtonDisabled = 26,
    kPartScrollUpButton = 27,  // the phrase list's scroll column
    kPartScrollUpButtonPressed = 28,
    kPartScrollDownButton = 29,
    kPartScrollDownButtonPressed = 30,
    kPartStatusPlate = 31,        // "ready" (status text drawn on it)
    kPartStatusPlateActive = 32,  // "mic on", "play"
    kPartTranslationBackground = 33,

    // Common controls.
    kPartPushButton = 34,  // 96 x 24
    kPartPushButtonPressed = 35,
    kPartPushButtonDisabled = 36,
    kPartDropButton = 37,  // opens a history or choice list
    kPartDropButtonPressed = 38,
    kPartCheckBoxOff = 39,
    kPartCheckBoxOn = 40,
    kPartRadioOff = 41,
    kPartRadioOn = 42,
    kPartTreeCollapsed = 43,
    kPartTreeExpanded = 44,
    kPartTabActive = 45,
    kPartTabInactive = 46,
    kPartProgressTrack = 47,
    kPartProgressFill = 48,  // drawn clipped to the progress
    kPartListSelection = 49, // selected row; its centre colour fills taller rows

    // Phrase list panel; its centre pixel is the list's background colour.
    kPartPhraseListBackground = 50,

    // Small icons (16 x 16) of the phrasebook.
    kPartIconTopicGroup = 51,
    kPartIconTopicGroupOpen = 52,
    kPartIconTopic = 53,
    kPartIconFavourites = 54,
    kPartIconSearchResults = 55,
    kPartIconSpeaker = 56,
    kPartIconContextTopics = 57,

    // Sound-level slider: track (the window sized to it) and knob.
    kPartSliderTrack = 58,
    kPartSliderKnob = 59,

    // Service icons (24 x 24) of the main list: 60 + the row value.
    kPartIconPhrasebook = 60,
    kPartIconGuides = 61,
    kPartIconCurrency = 62,
    kPartIconWeather = 63,
    kPartIconClock = 64,
    kPartIconFlights = 65,
    kPartIconEvents = 66,
    kPartIconConverter = 67,
    kPartIconMaps = 68,

    // Converter categories (24 x 24), in the order of their commands 1084..1091.
    kPartIconLength = 69,
    kPartIconArea = 70,
    kPartIconWeight = 71,
    kPartIconVolume = 72,
    kPartIconTemperature = 73,
    kPartIconPressure = 74,
    kPartIconMensWear = 75,
    kPartIconLadiesWear = 76,
    kPartCategoryButton = 77,  // converter category tile
    kPartCategoryButtonPressed = 78,

    // World clock faces (hands drawn by the page).
    kPartClockFaceLarge = 79,
    kPartClockFaceSmall = 80,

    // A swatch of the skin's accent colour (focus frames, highlights).
    kPartAccentSwatch = 81,

    // Icons (16 x 16) of the guide and download trees.
    kPartIconGuidePack = 82,
    kPartIconCountry = 83,
    kPartIconCity = 84,
    kPartIconGetMore = 85,
    kPartIconLanguagePack = 86,
    kPartIconInterfaceLanguage = 87,

    kPartSearchHeader = 88,  // header band of the search dialog

    kPartCalendarButton = 89,
    kPartCalendarButtonPressed = 90,
    kPartRefreshButton = 91,  // online update
    kPartRefreshButtonPressed = 92,

    // Map icons (16 x 16).
    kPartIconLocation = 93,
    kPartIconBookmark = 94,
    kPartIconDestination = 95,

    // Main window microphone indicator, in the well of the soft-key bar.
    kPartMicrophoneOn = 96,
    kPartMicrophoneOff = 97,

    // Status icons (12 x 12) for the status plate.
    kPartStatusIconReady = 98,
    kPartStatusIconMicrophone = 99,
    kPartStatusIconPlaying = 100,

    kPartSoundWindowBackground = 101,  // holds the slider and the speaker icon
    kPartPopupHeader = 102,            // title band of pop-up windows

    // Menu and command icons (16 x 16).
    kPartIconInfo = 103,
    kPartIconHelp = 104,
    kPartIconMenu = 105,
    kPartIconExit = 106,

    // Map zoom buttons.
    kPartZoomInButton = 107,
    kPartZoomOutButton = 108,

    // Main window, high-resolution portrait: the bottom panel.
    kPartMainBottomPanelHighRes = 109,
    // Main window labels ("About", "Menu") and their pressed state.
    kPartMainLabelPlate = 110,
    kPartMainLabelPlatePressed = 111,
    // Main window, high-resolution landscape.
    kPartMainHighResLandscapeLeft = 112,
    kPartMainHighResLandscapeMiddle = 113,
    kPartMainHighResLandscapeCrest = 114,
    kPartMainHighResLandscapeBottomLeft = 115,
    kPartMainHighResLandscapeBottomRight = 116,

    // Weather condition icons, 24 x 24 each, see weatherIconRect().
    kPartWeatherIcons = 117,
    // The program's emblem (48 x 48).
    kPartEmblem = 118,

    kSkinPartCount = 119
};

}  // namespace lexaro::app
