/*
 * Tests how one language dispatcher drives window translators: it numbers languages from one,
 * signals each real change of the active number, applies that number to every attached translator
 * at once, and forgets translators and dispatchers as they are destroyed. A translator attached to
 * a dispatcher takes its active language right away, and moving to another dispatcher detaches it
 * from the first.
 */
#include "core/i18n/language_dispatcher.h"
#include "core/i18n/window_translator.h"

#include <QLabel>
#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using nexor::i18n::LanguageDispatcher;
using nexor::i18n::WindowTranslator;

namespace {

// A window whose title the translator sets in three languages.
struct TranslatedWindow {
    // The translator is a child of the window, so it is destroyed with it; the empty object name
    // in setTexts targets the window itself, and the three texts are for languages 1 to 3.
    explicit TranslatedWindow(LanguageDispatcher *dispatcher) : translator(new WindowTranslator(&window)) {
        translator->setTexts({}, "windowTitle", {"Ocorrências", "Ocurrencias", "Occurrences"});
        translator->setDispatcher(dispatcher);
    }
    QWidget window;
    WindowTranslator *translator;
};

TEST(LanguageDispatcher, NumbersItsLanguagesFromOneAndStartsWithTheFirst) {
    LanguageDispatcher dispatcher;
    // Language numbers start at one, so index 1 names the first language and 4 is past the end of
    // three.
    dispatcher.setLanguages({"Portuguese", "Spanish", "English"});
    EXPECT_EQ(dispatcher.activeLanguage(), 1);
    EXPECT_EQ(dispatcher.languageName(1), "Portuguese");
    EXPECT_EQ(dispatcher.languageName(3), "English");
    EXPECT_EQ(dispatcher.languageName(4), "");
}

// The dispatcher does no range check: 9 and 0 are accepted although no languages are set.
TEST(LanguageDispatcher, TakesAnyNumberAndTellsEveryChange) {
    LanguageDispatcher dispatcher;
    QSignalSpy changes(&dispatcher, &LanguageDispatcher::languageChanged);
    dispatcher.setActiveLanguage(3);
    // Setting the value that is already active emits nothing, which is why four calls give three
    // signals.
    dispatcher.setActiveLanguage(3);
    dispatcher.setActiveLanguage(9);
    dispatcher.setActiveLanguage(0);
    EXPECT_EQ(dispatcher.activeLanguage(), 0);
    // The third signal carries 0; only the first two arguments are checked here.
    ASSERT_EQ(changes.size(), 3);
    EXPECT_EQ(changes[0][0].toInt(), 3);
    EXPECT_EQ(changes[1][0].toInt(), 9);
}

TEST(LanguageDispatcher, ChangesEveryRegisteredWindow) {
    LanguageDispatcher dispatcher;
    // The language is set before the windows exist, so only attaching can give them the Spanish
    // title.
    dispatcher.setActiveLanguage(2);
    TranslatedWindow first(&dispatcher), second(&dispatcher);
    EXPECT_EQ(first.window.windowTitle(), "Ocurrencias") << "the active language is applied on attaching";
    dispatcher.setActiveLanguage(3);
    EXPECT_EQ(first.window.windowTitle(), "Occurrences");
    EXPECT_EQ(second.window.windowTitle(), "Occurrences");
}

TEST(LanguageDispatcher, AWindowThatGoesLeavesTheDispatcher) {
    LanguageDispatcher dispatcher;
    // Destroying this window destroys its translator too, so the dispatcher must not still call it
    // on the next change.
    auto gone = std::make_unique<TranslatedWindow>(&dispatcher);
    TranslatedWindow stays(&dispatcher);
    gone.reset();
    dispatcher.setActiveLanguage(3);
    EXPECT_EQ(stays.window.windowTitle(), "Occurrences");
}

TEST(LanguageDispatcher, ADispatcherThatGoesLeavesItsWindowsAsTheyAre) {
    auto dispatcher = std::make_unique<LanguageDispatcher>();
    TranslatedWindow window(dispatcher.get());
    dispatcher->setActiveLanguage(2);
    // Destroying the dispatcher clears the translator's pointer to it and changes no text, so the
    // title stays in the last language applied.
    dispatcher.reset();
    EXPECT_EQ(window.translator->dispatcher(), nullptr);
    EXPECT_EQ(window.window.windowTitle(), "Ocurrencias");
}

TEST(LanguageDispatcher, AWindowMovesToAnotherDispatcher) {
    LanguageDispatcher first, second;
    second.setActiveLanguage(3);
    TranslatedWindow window(&first);
    // Moving applies the new dispatcher's language 3 at once and removes the window from the first
    // dispatcher, so the change to 2 afterwards has no effect.
    window.translator->setDispatcher(&second);
    EXPECT_EQ(window.window.windowTitle(), "Occurrences");
    first.setActiveLanguage(2);
    EXPECT_EQ(window.window.windowTitle(), "Occurrences") << "the first dispatcher lost it";
}

} // namespace
