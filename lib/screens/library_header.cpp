/*
 * Builds and keeps current the Library's header: a top line with the wordmark, the language button
 * or its empty slot, and the stars and streak pills, then the grown-ups button, the search field
 * and a horizontal strip of tag pills. Listeners on the localizations and progress providers
 * rewrite its texts and numbers. Typing and tag taps both go out through onQuery, and the pill
 * whose tag matches the field's text is highlighted. Tag pills can be made in stages:
 * setTrendingTags makes those that fill a first width, and addTags makes the rest.
 */
#include "screens/library_header.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <limits>

#include "app/build_theme.h"
#include "app/localizations_provider.h"
#include "app/native_window_insets.h"
#include "app/theme.h"
#include "controls/pill.h"
#include "language/language_button.h"
#include "platform/state_container.h"
#include "privacy/grown_up_privacy_button.h"
#include "screens/scroll_view.h"
#include "screens/search_field.h"
#include "state/progress_store.h"

namespace tinterra {

using namespace theme::library;

// The product's name in the large headline style, one line, scaled down (never up) to fit.
class Wordmark : public QWidget {
public:
    explicit Wordmark(QWidget* parent) : QWidget(parent) {
        // An Ignored width lets the wordmark take whatever the row leaves beside the button and
        // pills without ever widening the row; paintEvent shrinks the text instead.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(static_cast<int>(theme::text::headlineLarge.size * 1.4));
    }
    void setText(const QString& value) {
        text = value;
        setAccessibleName(value);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QFont font = fontFor(theme::text::headlineLarge);
        const double natural = QFontMetricsF(font).horizontalAdvance(text);
        // Shrinks only when the text is wider than the widget: 400 px of text in 320 px gives 0.8.
        // An empty text (natural 0) keeps 1.0, so there is no division by zero.
        const double scale = natural > width() && natural > 0 ? width() / natural : 1.0;
        painter.setFont(font);
        painter.setPen(theme::text::headlineLarge.colour);
        // The scaled line is centred vertically by half the height it lost. In right-to-left
        // layout it starts at the point where its scaled width ends at the right edge.
        painter.translate(layoutDirection() == Qt::RightToLeft ? width() - natural * scale : 0,
                          (height() - height() * scale) / 2);
        painter.scale(scale, scale);
        painter.drawText(QRectF(0, 0, natural + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    }

private:
    QString text;
};

namespace {

Pill* statPill(char16_t icon, const QColor& colour, QWidget* parent) {
    auto* pill = new Pill(parent);
    pill->setIcon(icon, statIcon, colour);
    pill->setColour(statFill);
    return pill;
}

}  // namespace

LibraryHeader::LibraryHeader(StateContainer& state, FrameSource& frameSource, OnQuery query, QWidget* parent)
    : QWidget(parent), container(state), frames(frameSource), onQuery(std::move(query)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(headerSide, NativeWindowInsets::topInset() + headerTopSpace, headerSide,
                               headerBottomSpace);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    wordmark = new Wordmark(this);
    top->addWidget(wordmark, 1);
    language = new LanguageButton(container, frames, this);
    top->addWidget(language);
    // This slot is the same size as the language button and is shown in its place by
    // setShowLanguage, so the pills do not shift when the button is hidden.
    languageSpace = new QWidget(this);
    languageSpace->setFixedSize(languageSlot, languageSlot);
    languageSpace->hide();
    top->addWidget(languageSpace);
    stars = statPill(starIcon, starColour, this);
    streak = statPill(flameIcon, flameColour, this);
    top->addWidget(stars);
    top->addSpacing(statGap);
    top->addWidget(streak);
    column->addLayout(top);

    auto* privacy = new GrownUpPrivacyButton(container, frames, this);
    column->addWidget(privacy, 0, Qt::AlignRight);

    column->addSpacing(searchGap);
    field = new SearchField(this);
    column->addWidget(field);
    // Typing reports the query, then recolours the pills, because the text may now name a tag.
    connect(field, &SearchField::textChanged, this, [this](const QString& text) {
        onQuery(text);
        applyTagSelection();
    });
    connect(field, &SearchField::clearRequested, this, [this] { onQuery(QString()); });

    column->addSpacing(tagsGap);
    tagList = new ScrollView(Qt::Horizontal, frames, this);
    tagList->setFixedHeight(tagsHeight);
    column->addWidget(tagList);

    applyTexts();
    applyStats();
    // Pills are built again from a copy of the same tags so that their labels follow the new
    // language; with no width given, every pill is made at once.
    container.listen(localizationsProvider, this, [this](const auto&) {
        applyTexts();
        setTrendingTags(std::vector<std::string>(tags));
    });
    container.listen(progressProvider, this, [this](const auto&) { applyStats(); });
}

void LibraryHeader::applyTexts() {
    const GameLocalizations messages = container.read(localizationsProvider);
    wordmark->setText(messages.text("brand.home_wordmark"));
    field->setHint(messages.text("library_screen.search_tags_e_g_cute"));
    // Resetting the pair forces applyStats past its unchanged-numbers check, so the numbers are
    // formatted again in the new language.
    shownStats = {-1, -1};
    applyStats();
}

void LibraryHeader::applyStats() {
    // Only the two numbers shown matter: other progress changes leave the header alone.
    const ProgressState& progress = container.read(progressProvider)->state();
    const std::pair<std::int64_t, std::int64_t> now{progress.totalStars(), progress.streak};
    if (now == shownStats) return;
    shownStats = now;
    const GameLocalizations messages = container.read(localizationsProvider);
    stars->setLabel(messages.number(static_cast<double>(now.first)));
    streak->setLabel(messages.number(static_cast<double>(now.second)));
}

// Replaces the whole strip with a fresh row that ends in a stretch; addTags inserts pills before
// that stretch, so a short strip keeps them at its start.
void LibraryHeader::setTrendingTags(const std::vector<std::string>& trending, std::optional<int> firstWidth) {
    tags = trending;
    pills.clear();
    auto* strip = new QWidget;
    tagRow = new QHBoxLayout(strip);
    tagRow->setContentsMargins(0, 0, 0, 0);
    tagRow->setSpacing(tagGap);
    tagRow->addStretch(1);
    addTags(firstWidth);
    tagList->setContent(strip);
}

void LibraryHeader::addTags(std::optional<int> width) {
    if (!tagRow) return;
    const int widthToFill = width.value_or(std::numeric_limits<int>::max());
    const GameLocalizations messages = container.read(localizationsProvider);
    int filled = 0;
    // Pills made earlier count toward the width, so a later call continues where the last one
    // stopped; with no width the limit is the largest int.
    for (const Pill* pill : pills) filled += pill->sizeHint().width() + tagGap;
    QWidget* strip = tagRow->parentWidget();
    // A pill is added while the width is not yet reached, so the strip overshoots by at most one
    // pill. With 88 px per pill and gap, a 360 px width gets five pills, because 352 after four is
    // still short; a width of 0 makes none.
    while (pills.size() < tags.size() && filled < widthToFill) {
        const std::string& tag = tags[pills.size()];
        auto* pill = new Pill(strip);
        pill->setLabel(QStringLiteral("#") + messages.tagLabel(tag));
        pill->setOnTap([this, tag] { tapTag(tag); });
        tagRow->insertWidget(static_cast<int>(pills.size()), pill);
        // Once the strip is shown, a child added to it stays hidden until it is shown explicitly.
        if (strip->isVisible()) pill->show();
        pills.push_back(pill);
        filled += pill->sizeHint().width() + tagGap;
    }
    applyTagSelection();
}

// Tapping toggles the tag. The field's text, without its first '#', is compared with the tag:
// tapping cute while the field reads "#cute" (or "cute") clears the query, and any other text
// becomes "#cute".
void LibraryHeader::tapTag(const std::string& tag) {
    QString text = field->text();
    const auto hash = text.indexOf(QLatin1Char('#'));
    if (hash >= 0) text.remove(hash, 1);
    onQuery(text == QString::fromStdString(tag) ? QString()
                                                : QStringLiteral("#") + QString::fromStdString(tag));
}

// Uses the same '#'-stripping comparison as tapTag, so only pills whose tag equals the stripped
// text get the selected colours.
void LibraryHeader::applyTagSelection() {
    QString text = field->text();
    const auto hash = text.indexOf(QLatin1Char('#'));
    if (hash >= 0) text.remove(hash, 1);
    for (std::size_t i = 0; i < pills.size(); ++i) {
        const bool selected = text == QString::fromStdString(tags[i]);
        pills[i]->setColour(selected ? tagSelected : tagFill);
        pills[i]->setTextColour(selected ? tagSelectedText : tagText);
    }
}

// After this call exactly one of the button and its empty slot is visible, which keeps the top
// line's width the same either way.
void LibraryHeader::setShowLanguage(bool show) {
    language->setVisible(show);
    languageSpace->setVisible(!show);
}

bool LibraryHeader::showsLanguage() const {
    // Checks the hidden flag rather than isVisible, so the answer holds even while the header
    // itself is not on screen.
    return !language->isHidden();
}

void LibraryHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, headerTop);
    gradient.setColorAt(0.5, headerMiddle);
    gradient.setColorAt(1, headerBottom);
    // Square at the top, rounded at the bottom.
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill);
    const QRectF box = rect();
    // Under WindingFill, the rounded rectangle and a plain one covering all but the bottom
    // headerRadius pixels merge into one shape, which squares the top corners and keeps the bottom
    // ones rounded.
    shape.addRoundedRect(box, headerRadius, headerRadius);
    shape.addRect(box.adjusted(0, 0, 0, -headerRadius));
    painter.fillPath(shape, gradient);
}

}  // namespace tinterra
