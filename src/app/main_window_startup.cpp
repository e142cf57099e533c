#include "app/main_window.h"

#include "app/list_box.h"
#include "app/shapes.h"
#include "app/text_area.h"
#include "languages/start_texts.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QToolButton>

namespace {

// The greeting in many scripts that the text area holds at start; several lines end in a space.
// clang-format off
constexpr const char16_t *sampleLines[] = {
    u"hello world ",
    u"世界您好 ",
    u"Привет мир ",
    u"merhaba dünya ",
    u"مرحبا بالعالم",
    u"שלום עולם",
    u"Გამარჯობა მსოფლიო",
    u"こんにちは世界",
    u"안녕하세요 세계",
    u"नमस्ते दुनिया",
    u"ਸਤਿ ਸ੍ਰੀ ਅਕਾਲ ਦੁਨਿਆ",
    u"Сәлем Әлем",
    u"Salom Dunyo",
    u"Привіт Світ",
    u"Здравей свят",
    u"سلام دنیا",
    u"Hallo Welt",
    u"Hola Mundo",
    u"Olá Mundo",
    u"Ciao mondo",
    u"Bonjour le monde",
    u"Hej världen",
    u"Sawubona Mhlaba",
    u"Hallo Wereld",
    u"Բարեւ աշխարհ",
};
// clang-format on

constexpr QRgb statusBrown = 0xFFA52A2A;

// Tahoma where it is installed; fontconfig supplies the scripts it lacks.
QFont tahoma11()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(11);
    return font;
}

// The date in the user's short format and the time in the user's long format, two spaces apart.
QString dateAndTime(const QDateTime &when)
{
    const QLocale locale = QLocale::system();
    return locale.toString(when.date(), QLocale::ShortFormat) + QStringLiteral("  ") +
           locale.toString(when.time(), QLocale::LongFormat);
}

} // namespace

void MainWindow::loadDesignState()
{
    QStringList lines;
    for (const char16_t *line : sampleLines)
        lines.append(QString::fromUtf16(line));
    textArea->setFont(tahoma11());
    textArea->setFontColor(0xFF000000);
    textArea->setLines(lines);
    textArea->forgetHistory();
    textArea->markUnchanged();

    statusLine->setFont(tahoma11());
    setStatusColor(statusBrown);

    paletteList->setItemHeight(16);
    fileList->setItemHeight(20);
    lowerRule->resize(lowerRule->width(), 1);

    // The commands reach above their frames, where the frames clip them: their captions are
    // drawn in the part that shows.
    const QString showCaptionBelowTop =
        QStringLiteral("QToolButton { border: none; padding-top: 7px; }"
                       "QToolButton:hover { background: rgba(0, 0, 0, 20); }"
                       "QToolButton:pressed { background: rgba(0, 0, 0, 45); }");
    encryptButton->setStyleSheet(showCaptionBelowTop);
    decryptButton->setStyleSheet(showCaptionBelowTop);
}

void MainWindow::startUp()
{
    m_cipher = quantum::CipherState();
    const QDateTime now = QDateTime::currentDateTime();
    const QString when = dateAndTime(now);
    m_explanationShown = false;
    statusLine->setText(QStringLiteral("Virtual quantum machine : ") + when);
    m_paletteTarget = PaletteTarget::PasswordBox;
    m_fontSizeStep = 10;
    fileList->hide();

    const QString english = QStringLiteral("en");
    applyLanguage(english);
    if (const std::optional<quantum::StartTexts> start = quantum::startTexts(english)) {
        if (!start->quantumCaption.isEmpty())
            quantumBox->setText(start->quantumCaption);
        statusLine->setText(start->greeting + when);
    }

    layOut();
    m_savePresses = 0;
}
