#pragma once

// The one visual vocabulary of the game: colours, text styles, sizes and timings. Screens and
// controls take their values from here; no screen names a colour of its own.

#include <QColor>
#include <QEasingCurve>
#include <array>
#include <chrono>

namespace tinterra::theme {

// An opaque colour from its 0xRRGGBB value, or with an alpha of 0..255.
constexpr QColor hex(unsigned rgb, int alpha = 255) {
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF), alpha);
}

namespace colours {
inline constexpr QColor background = hex(0x140F1C);  // every screen
inline constexpr QColor surface = hex(0x261D34);
inline constexpr QColor bar = hex(0x1E1629);  // tab bar, bottom sheets
inline constexpr QColor lightText = hex(0xF7F2FF);
inline constexpr QColor mutedText = hex(0xB7A9CB);
inline constexpr QColor dim = hex(0x7D6E92);    // dim or disabled
inline constexpr QColor coral = hex(0xFF6B6B);  // primary, selection, warnings
inline constexpr QColor orange = hex(0xFFA26B);
inline constexpr QColor yellow = hex(0xFFD93D);  // score, stars
inline constexpr QColor gold = hex(0xFFC83D);    // earned stars
inline constexpr QColor teal = hex(0x4ECDC4);    // secondary, progress
inline constexpr QColor violet = hex(0xB388FF);  // animated, glow
inline constexpr QColor blue = hex(0x6EB5FF);
inline constexpr QColor outline = hex(0x4A3A5C);
inline constexpr QColor black = hex(0x000000);
inline constexpr QColor white = hex(0xFFFFFF);

inline constexpr QColor primary = coral;
inline constexpr QColor onPrimary = black;
inline constexpr QColor secondary = teal;
inline constexpr QColor onSecondary = black;
inline constexpr QColor tertiary = yellow;
inline constexpr QColor error = hex(0xCF6679);
inline constexpr QColor onError = black;
inline constexpr QColor onSurface = lightText;
inline constexpr QColor materialBackground = hex(0x121212);
inline constexpr QColor onMaterialBackground = white;
inline constexpr QColor snackBar = hex(0x34283F);

inline constexpr QColor tabBarBorder = hex(0xFFFFFF, 15);  // white at 6 %
inline constexpr QColor pressedInk = hex(0xFFFFFF, 24);    // the pressed splash over any control
inline constexpr QColor hoverInk = hex(0xFFFFFF, 12);      // a control under the mouse
inline constexpr QColor scrim = hex(0x000000, 138);        // under sheets and dialogs, black at 54 %
}  // namespace colours

// A text style: pixel size, weight (100..900), letter spacing in pixels, line height as a factor
// of the size (0: the font's own) and colour.
struct TextStyle {
    double size;
    int weight;
    double letterSpacing = 0;
    double lineHeight = 0;
    QColor colour = colours::lightText;
};

namespace text {
inline constexpr TextStyle headlineLarge{32, 800, -0.5};
inline constexpr TextStyle headlineMedium{24, 800, -0.3};
inline constexpr TextStyle titleLarge{19, 700};
inline constexpr TextStyle titleMedium{16, 700};
inline constexpr TextStyle labelLarge{15, 700};
inline constexpr TextStyle bodyMedium{15, 400, 0, 1.3};
inline constexpr TextStyle bodySmall{13, 400, 0, 0, colours::mutedText};
inline constexpr TextStyle snackBar{15, 400};
inline constexpr TextStyle tabLabel{11, 700};
inline constexpr TextStyle listRow{16, 500};  // a row of a list in a sheet
}  // namespace text

namespace fonts {
// The game's text families in fallback order: Latin, Greek and Cyrillic first, then the scripts
// that Noto Sans lacks. The CJK family is chosen per language (fontFamiliesFor).
inline constexpr std::array<const char*, 6> textFamilies{"Noto Sans",         "Noto Sans Arabic",
                                                         "Noto Sans Hebrew",  "Noto Sans Devanagari",
                                                         "Noto Sans Bengali", "Noto Sans Thai"};
inline constexpr const char* cjkJapanese = "Noto Sans CJK JP";
inline constexpr const char* cjkKorean = "Noto Sans CJK KR";
inline constexpr const char* cjkSimplified = "Noto Sans CJK SC";
inline constexpr const char* cjkTraditional = "Noto Sans CJK TC";
inline constexpr const char* icons = "Material Icons Round";
inline constexpr const char* numbers = "Roboto";
}  // namespace fonts

// Code points of the rounded Material icons the game draws.
namespace icons {
inline constexpr char16_t gridView = 0xE9B0;
inline constexpr char16_t today = 0xE8DF;
inline constexpr char16_t collections = 0xE3B6;
inline constexpr char16_t close = 0xE5CD;
inline constexpr char16_t keyboardArrowDown = 0xE313;
inline constexpr char16_t language = 0xE894;
inline constexpr char16_t check = 0xE5CA;
inline constexpr char16_t lock = 0xE897;
inline constexpr char16_t openInNew = 0xE89E;
}  // namespace icons

namespace metrics {
inline constexpr int windowWidth = 1280;
inline constexpr int windowHeight = 720;

inline constexpr int tabBarPaddingSide = 12;
inline constexpr int tabBarPaddingTop = 8;
inline constexpr int tabBarPaddingBottom = 8;
inline constexpr int tabPillHeight = 34;
inline constexpr int tabPillWidthSelected = 58;
inline constexpr int tabPillWidth = 44;
inline constexpr int tabIconSize = 22;
inline constexpr int tabLabelGap = 4;
inline constexpr int tabLabelMaxLines = 2;
inline constexpr int tabInkRadius = 16;

inline constexpr int pageMargin = 24;        // start-up page, around its content
inline constexpr int messageButtonGap = 16;  // between a message and its button
inline constexpr int macTitleBarInset = 28;  // room for a macOS window's title-bar buttons

inline constexpr int filledButtonHeight = 40;
inline constexpr int filledButtonPadding = 24;

inline constexpr int progressDiameter = 36;
inline constexpr int progressStroke = 4;

inline constexpr int iconButtonSize = 48;
inline constexpr int iconButtonGlyph = 24;

inline constexpr int bottomSheetRadius = 28;

// Sheets, dialogs and snack bars over the whole window.
inline constexpr int overlayMargin = 24;  // a dialog's least distance to the window's edges
inline constexpr int dialogMaxWidth = 560;
inline constexpr int dialogRadius = 28;
inline constexpr int dialogPadding = 24;
inline constexpr int dialogTitleGap = 16;
inline constexpr int dialogActionsGap = 20;            // between the content and the action row
inline constexpr double sheetMaxHeightFraction = 0.8;  // the language sheet's, of the window
inline constexpr int sheetMaxWidth = 640;
inline constexpr int sheetHandleWidth = 32;
inline constexpr int sheetHandleHeight = 4;
inline constexpr int sheetHandleSpace = 22;  // the handle's band at the top of a sheet
inline constexpr int dialogRise = 16;        // how far a dialog rises as it fades in
inline constexpr int sheetBottomPadding = 12;
inline constexpr int scrollBarWidth = 8;
inline constexpr int snackBarMargin = 16;
inline constexpr int snackBarMaxWidth = 560;
inline constexpr int snackBarMinWidth = 160;
inline constexpr int snackBarPaddingX = 16;
inline constexpr int snackBarPaddingY = 14;
inline constexpr int snackBarRadius = 8;
inline constexpr int snackBarMaxLines = 3;
inline constexpr int textButtonHeight = 40;
inline constexpr int textButtonPadding = 12;
inline constexpr int textButtonIconGap = 8;
inline constexpr int textButtonIcon = 18;  // the grown-ups lock, the open-outside arrow
inline constexpr int privacySummaryGap = 12;
inline constexpr int languageRowHeight = 52;
inline constexpr int languageRowPadding = 24;
inline constexpr int languageHeadingGap = 8;  // below the list's heading
inline constexpr int languageRowInset = 8;    // the highlight's distance to the sheet's sides
inline constexpr int languageRowRadius = 12;
inline constexpr int languageCheckSize = 22;
}  // namespace metrics

namespace durations {
using std::chrono::milliseconds;
inline constexpr milliseconds themeChange{200};
inline constexpr milliseconds tabPill{320};
inline constexpr milliseconds tabLabel{200};
inline constexpr milliseconds fullScreenSlide{500};  // the paint page sliding up and back down
inline constexpr milliseconds completeForward{500};
inline constexpr milliseconds completeBack{300};
inline constexpr milliseconds progressTurn{1333};     // one turn of the indeterminate spinner
inline constexpr milliseconds deferredFonts{1000};    // after the first frame: the other scripts' fonts
inline constexpr milliseconds startupPatience{3000};  // longest that work waits for the first frame
inline constexpr milliseconds catalogueWait{250};     // longest that the first frame waits for the catalogue
inline constexpr milliseconds snackBar{4000};         // how long a snack bar stays
inline constexpr milliseconds snackBarFade{150};
inline constexpr milliseconds overlayIn{250};
inline constexpr milliseconds overlayOut{200};
inline constexpr milliseconds grownUpHold{2000};
}  // namespace durations

namespace curves {
inline constexpr QEasingCurve::Type tabPill = QEasingCurve::OutBack;
inline constexpr QEasingCurve::Type tabLabel = QEasingCurve::Linear;
inline constexpr QEasingCurve::Type complete = QEasingCurve::OutCubic;
inline constexpr QEasingCurve::Type slideUp = QEasingCurve::OutQuart;
inline constexpr QEasingCurve::Type slideDown = QEasingCurve::InQuart;
inline constexpr QEasingCurve::Type overlayIn = QEasingCurve::OutCubic;
inline constexpr QEasingCurve::Type overlayOut = QEasingCurve::InCubic;
inline constexpr double dialogStartScale = 0.92;
inline constexpr double completeStartScale = 0.96;
}  // namespace curves

// The shared controls: star row, pill, big button, rolling number, load problem, archive notice,
// self-loading thumbnail and picture tile.
namespace controls {
inline constexpr QColor starEarned = colours::gold;
inline constexpr QColor starEmpty = hex(0x3F3450);
inline constexpr int starGap = 1;  // on either side of each star
inline constexpr char16_t starIcon = 0xE838;

inline constexpr QColor pillFill = hex(0xFFFFFF, 20);  // white at 8 %
inline constexpr int pillPaddingX = 12;
inline constexpr int pillPaddingY = 7;
inline constexpr int pillIconGap = 6;
inline constexpr TextStyle pillText{14, 700};

inline constexpr QColor buttonGradientStart = colours::coral;
inline constexpr QColor buttonGradientEnd = hex(0xFF8E53);
inline constexpr QColor secondaryButtonFill = hex(0xFFFFFF, 18);    // white at 7 %
inline constexpr QColor secondaryButtonBorder = hex(0xFFFFFF, 36);  // white at 14 %
inline constexpr int buttonMinHeight = 54;
inline constexpr int buttonPadding = 12;
inline constexpr int buttonRadius = 18;
inline constexpr int buttonIcon = 20;
inline constexpr int buttonIconGap = 8;
inline constexpr TextStyle buttonText{16, 800, 0, 0, colours::white};
inline constexpr double disabledOpacity = 0.5;

inline constexpr std::chrono::milliseconds rollDuration{320};
inline constexpr QEasingCurve::Type rollOut = QEasingCurve::InQuad;  // the old character leaving
inline constexpr QEasingCurve::Type rollIn = QEasingCurve::OutBack;  // the new one arriving

inline constexpr char16_t cloudOffIcon = 0xE2C1;
inline constexpr int problemPadding = 24;
inline constexpr int problemIcon = 40;
inline constexpr QColor problemIconColour = colours::mutedText;
inline constexpr int problemIconGap = 16;
inline constexpr int problemMessageGap = 8;
inline constexpr int problemButtonGap = 20;
inline constexpr int problemButtonWidth = 200;
inline constexpr TextStyle problemHint = text::bodyMedium;
inline constexpr QColor textButtonColour = colours::coral;

inline constexpr QColor noticeFill = hex(0xFF6B6B, 36);  // coral at 14 %
inline constexpr QColor noticeBorder = hex(0xFF6B6B, 102);
inline constexpr int noticePadding = 12;
inline constexpr int noticeRadius = 16;
inline constexpr int noticeGap = 12;  // between the message and its button
inline constexpr TextStyle noticeText{14, 600};

inline constexpr char16_t refreshIcon = 0xE5D5;
inline constexpr int thumbnailSpinner = 20;
inline constexpr int thumbnailSpinnerStroke = 2;
inline constexpr QColor thumbnailBackdrop = colours::white;  // behind transparent pixels

inline constexpr QColor tileGradientStart = hex(0x2E2140);  // top-left
inline constexpr QColor tileGradientEnd = hex(0x221A30);    // bottom-right
inline constexpr QColor tileBorder = hex(0xFFFFFF, 15);     // white at 6 %
inline constexpr QColor tileShadow = hex(0x000000, 89);     // black at 35 %
inline constexpr int tileRadius = 20;
inline constexpr int tileInset = 12;  // the thumbnail inside the card
inline constexpr int tileShadowOffset = 6;
inline constexpr int tileShadowBlur = 12;
inline constexpr int tileTextGap = 8;
inline constexpr int tileTextHeight = 84;  // under the card: the gap, the title and the details
inline constexpr int tileTextMaxLines = 2;
inline constexpr TextStyle tileTitle{14, 700};
inline constexpr TextStyle tileDetails{12, 400, 0, 0, colours::dim};

inline constexpr char16_t playIcon = 0xE037;
inline constexpr QColor animatedBadge = colours::violet;
inline constexpr QColor badgeText = colours::background;
inline constexpr int animatedBadgeMargin = 8;
inline constexpr int animatedBadgePaddingX = 7;
inline constexpr int animatedBadgePaddingY = 3;
inline constexpr int animatedBadgeIcon = 12;
inline constexpr int animatedBadgeIconGap = 2;
inline constexpr TextStyle animatedBadgeText{10, 800, 0, 0, colours::background};

inline constexpr QColor starsBadge = hex(0x140F1C, 179);  // #140F1C at 70 %
inline constexpr int starsBadgeRight = 8;
inline constexpr int starsBadgeBottom = 6;
inline constexpr int starsBadgePaddingX = 5;
inline constexpr int starsBadgePaddingY = 2;
inline constexpr int starsBadgeStar = 14;

inline constexpr QColor ringProgress = colours::teal;
inline constexpr QColor ringTrack = hex(0xFFFFFF, 38);  // white at 15 %
inline constexpr int ringMargin = 10;
inline constexpr int ringSize = 26;
inline constexpr double ringStroke = 3.5;
}  // namespace controls

// Lists that scroll by dragging, stretch at their ends and may refresh when pulled down.
namespace scrolling {
inline constexpr double rubberBandFactor = 0.55;  // how stiff the stretch past an end is
inline constexpr double wheelStep = 60;           // pixels per notch of a mouse wheel
inline constexpr double refreshThreshold = 80;    // the pull that refreshes when let go
inline constexpr double refreshHold = 64;         // where the indicator waits while refreshing
inline constexpr int indicatorSize = 40;
inline constexpr int indicatorMargin = 4;
inline constexpr int indicatorInset = 10;
inline constexpr double indicatorStroke = 2.5;
inline constexpr QColor indicatorColour = colours::coral;
inline constexpr QColor indicatorSurface = colours::surface;
inline constexpr std::chrono::milliseconds settleDuration{320};
inline constexpr QEasingCurve::Type settleCurve = QEasingCurve::OutCubic;
}  // namespace scrolling

// The Library: its header, search, tags, resume card, rows and results grid.
namespace library {
inline constexpr QColor headerTop = hex(0x3B2A6E);  // the header's gradient, top-left ..
inline constexpr QColor headerMiddle = hex(0x7A3B9E);
inline constexpr QColor headerBottom = hex(0xB24A86);  // .. bottom-right
inline constexpr int headerRadius = 28;
inline constexpr int headerSide = 20;
inline constexpr int headerTopSpace = 14;  // below the top safe-area inset
inline constexpr int headerBottomSpace = 18;
inline constexpr int languageSlot = 48;
inline constexpr int statGap = 8;
inline constexpr QColor statFill = hex(0x000000, 56);  // black at 22 %
inline constexpr int statIcon = 16;
inline constexpr QColor starColour = colours::gold;
inline constexpr QColor flameColour = colours::orange;
inline constexpr char16_t starIcon = 0xE838;
inline constexpr char16_t flameIcon = 0xEF55;  // local_fire_department

inline constexpr int searchGap = 14;  // above the search field
inline constexpr int searchHeight = 46;
inline constexpr int searchPadding = 14;
inline constexpr int searchRadius = 16;
inline constexpr int searchIconGap = 8;
inline constexpr int searchIcon = 24;
inline constexpr int clearIcon = 20;
inline constexpr QColor searchFill = hex(0x000000, 64);  // black at 25 %
inline constexpr QColor searchIconColour = colours::mutedText;
inline constexpr TextStyle searchText{16, 600};
inline constexpr TextStyle searchHint{16, 500, 0, 0, colours::dim};
inline constexpr char16_t searchGlyph = 0xE8B6;
inline constexpr char16_t searchOffGlyph = 0xEA76;

inline constexpr int tagsGap = 12;  // above the trending tags
inline constexpr int tagsHeight = 34;
inline constexpr int tagGap = 8;
inline constexpr QColor tagSelected = colours::yellow;
inline constexpr QColor tagSelectedText = colours::background;
inline constexpr QColor tagFill = hex(0xFFFFFF, 36);  // white at 14 %
inline constexpr QColor tagText = colours::lightText;

inline constexpr QColor resumeShadow = hex(0xFF6B6B, 89);  // coral at 35 %
inline constexpr int resumeSide = 20;
inline constexpr int resumeAbove = 16;
inline constexpr int resumeBelow = 4;
inline constexpr int resumePadding = 12;
inline constexpr int resumeRadius = 20;
inline constexpr int resumeShadowOffset = 8;
inline constexpr int resumeShadowBlur = 20;
inline constexpr int resumeThumbBox = 52;
inline constexpr int resumeThumbRadius = 14;
inline constexpr int resumeThumbPadding = 6;
inline constexpr QColor resumeThumbFill = hex(0x000000, 64);
inline constexpr int resumeGap = 12;
inline constexpr int resumePlay = 36;
inline constexpr char16_t playGlyph = 0xE037;
inline constexpr TextStyle resumeTitle{16, 800, 0, 0, colours::white};
inline constexpr TextStyle resumeDetail{14, 600, 0, 0, hex(0xFFFFFF, 217)};  // white at 85 %
inline constexpr int noResumeGap = 8;

inline constexpr int rowAbove = 18;
inline constexpr int rowSide = 20;
inline constexpr int rowCountGap = 8;
inline constexpr int rowListGap = 10;
inline constexpr int rowTileSize = 128;
inline constexpr int rowHeight = rowTileSize + controls::tileTextHeight;  // a tile with its texts
inline constexpr int rowTileGap = 12;
inline constexpr TextStyle rowCount{15, 700, 0, 0, colours::dim};
inline constexpr int endSpace = 24;

inline constexpr int resultsSide = 20;
inline constexpr int resultsTop = 20;
inline constexpr int resultsBottom = 24;
inline constexpr int resultsRowGap = 14;
inline constexpr int resultsColumnGap = 12;
inline constexpr int resultsWideColumns = 4;
inline constexpr int resultsNarrowColumns = 2;
inline constexpr int resultsWideFrom = 600;  // window width for four columns
inline constexpr int noResultsIcon = 48;
inline constexpr int noResultsGap = 8;
inline constexpr int noResultsHeight = 320;
inline constexpr TextStyle noResultsText{15, 600, 0, 0, colours::mutedText};

inline constexpr int recoveryMargin = 16;
inline constexpr int floatingButtonMargin = 16;  // the floating language button, bottom right
inline constexpr int floatingButtonSize = 56;
inline constexpr QColor floatingButtonSurface = colours::surface;
inline constexpr int floatingButtonElevation = 6;
}  // namespace library

// The screens after the last cell: the picture view, the complete screen, the daily tab and the
// gallery tab with its sheet.
namespace finish {
inline constexpr char16_t timerIcon = 0xE425;
inline constexpr char16_t crossIcon = 0xE5CD;
inline constexpr char16_t starIcon = 0xE838;
inline constexpr char16_t forwardIcon = 0xE5C8;
inline constexpr char16_t replayIcon = 0xE042;
inline constexpr char16_t brushIcon = 0xE3AE;
inline constexpr char16_t paletteIcon = 0xE40A;
inline constexpr char16_t flameIcon = 0xEF55;
inline constexpr char16_t trophyIcon = 0xEA23;
inline constexpr char16_t gridIcon = 0xE9B0;

// The picture view's reveal overlay.
inline constexpr QColor gridLine = hex(0x000000);
inline constexpr double gridLineAlpha = 0.3;
inline constexpr QColor numberDark = hex(0x16101F);  // on light palette colours
inline constexpr QColor numberLight = colours::white;
inline constexpr double numberAlpha = 0.85;
inline constexpr double numberLuminance = 0.35;  // above it the number is dark
inline constexpr double numbersFromCell = 7;     // cells must be larger for numbers

// Cards shared by the three screens: the dark gradient with a faint border.
inline constexpr QColor cardStart = controls::tileGradientStart;
inline constexpr QColor cardEnd = controls::tileGradientEnd;
inline constexpr QColor cardBorder = controls::tileBorder;
inline constexpr int cardRadius = 20;
inline constexpr TextStyle cardLabel{12, 600, 0, 0, colours::mutedText};

// The complete screen.
inline constexpr QColor glowTop = hex(0xB388FF, 56);  // violet at 22 %
inline constexpr double glowCentreY = -0.4;           // alignment: 20 % of the height above the middle
inline constexpr double glowRadius = 1.1;
inline constexpr QColor frameFill = hex(0x1A1424);
inline constexpr QColor frameGlow = hex(0xB388FF, 64);  // violet at 25 %
inline constexpr int frameGlowBlur = 40;
inline constexpr int frameGlowSpread = 2;
inline constexpr int frameInset = 14;
inline constexpr int frameRadius = 20;
inline constexpr int contentMaxWidth = 760;
inline constexpr int contentSide = 20;
inline constexpr double boxFraction = 0.36;
inline constexpr int boxMin = 160;
inline constexpr int boxMax = 420;
inline constexpr TextStyle paintedToday{15, 600, 0, 0, colours::mutedText};
inline constexpr QColor starGold = colours::gold;
inline constexpr QColor starGlow = hex(0xFFC83D, 179);  // gold at 70 %
inline constexpr int starGlowBlur = 18;
inline constexpr QColor starSlot = controls::starEmpty;
inline constexpr int starSide = 54;
inline constexpr int starMiddle = 64;
inline constexpr int starGap = 6;                      // on either side of each slot
inline constexpr QColor statFill = hex(0xFFFFFF, 15);  // white at 6 %
inline constexpr int statRadius = 14;
inline constexpr int statPadding = 12;
inline constexpr int statIcon = 18;
inline constexpr int statGap = 10;
inline constexpr TextStyle statValue{20, 800};
inline constexpr QColor mistakesMany = colours::coral;
inline constexpr QColor mistakesFew = colours::teal;
inline constexpr int mistakesWarnAbove = 3;
inline constexpr QColor bonusFill = hex(0xFFC83D, 51);  // gold at 20 %
inline constexpr int bonusIcon = 16;
inline constexpr TextStyle backLink{15, 700, 0, 0, colours::mutedText};
inline constexpr double appearRise = 18;
inline constexpr double appearSpan = 0.14;

inline constexpr std::chrono::milliseconds timeline{3200};
inline constexpr double confettiAt = 0.3;
inline constexpr double burstY = 0.3;  // of the screen's height
inline constexpr QColor burstColour = colours::yellow;
inline constexpr int burstParticles = 40;
inline constexpr double burstSpeed = 300;
inline constexpr double burstLife = 1.2;

// The daily tab.
inline constexpr int dailyMaxWidth = 680;
inline constexpr int dailySide = 20;
inline constexpr int dailyTop = 16;
inline constexpr int dailyGap = 14;
inline constexpr int dailyCardPadding = 16;
inline constexpr int dailyThumbMax = 360;
inline constexpr int dailyThumbLeast = 160;  // what the thumbnail gives way to in a short window
inline constexpr int dailyStars = 24;
inline constexpr int dailyStatIcon = 30;
inline constexpr TextStyle dailyStatValue{24, 800};
inline constexpr QColor bonusPill = colours::yellow;
inline constexpr QColor bonusPillText = colours::background;

// The gallery tab and its sheet.
inline constexpr int galleryTileMax = 260;
inline constexpr int galleryGap = 14;
inline constexpr double galleryTileAspect = 0.78;  // width over height
inline constexpr int galleryTileStars = 16;
inline constexpr int galleryTileInset = 10;
inline constexpr TextStyle galleryTileTitle{14, 700};
inline constexpr TextStyle galleryTileTime{12, 600, 0, 0, colours::mutedText};
inline constexpr int totalIcon = 22;
inline constexpr TextStyle totalValue{22, 800};
inline constexpr double emptyFraction = 0.55;
inline constexpr int emptyIcon = 48;
inline constexpr int emptyButtonWidth = 200;
inline constexpr int sheetMaxWidth = 600;
inline constexpr int sheetPadding = 20;
inline constexpr int sheetStars = 24;
inline constexpr double sheetPictureFraction = 0.4;
inline constexpr int sheetPictureMin = 120;
inline constexpr int sheetPictureMax = 400;
}  // namespace finish

}  // namespace tinterra::theme
