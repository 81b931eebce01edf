#pragma once

#include "ui/base/messages.h"

#include <QList>
#include <QString>
#include <functional>

using namespace ombrelix::ui;

// Records every message box instead of showing it, and answers questions from a queue (Yes
// when the queue is empty). A hook runs while a box would be up, so a test can check what the
// window does meanwhile.
class FakeMessageBoxes : public MessageBoxes {
public:
    enum class Kind { Warn, InputError, Question, QuestionWithCancel, SaveChanges, Inform };
    struct Shown {
        Kind kind;
        QString text;
    };

    void Warn(const QString& text) override { record(Kind::Warn, text); }
    void InputError(const QString& text) override { record(Kind::InputError, text); }
    bool AskYesNo(const QString& text) override
    {
        record(Kind::Question, text);
        if (answers.isEmpty())
            return true;
        return answers.takeFirst();
    }
    // Cancel when no answer is queued: a test that did not expect the question loses nothing.
    UnsavedAnswer AskSaveChanges(const QString& text) override
    {
        record(Kind::SaveChanges, text);
        if (saveAnswers.isEmpty())
            return UnsavedAnswer::Cancel;
        return saveAnswers.takeFirst();
    }
    void Inform(const QString& title, const QString& text) override
    {
        record(Kind::Inform, title + QLatin1Char('\n') + text);
    }

    // Answered from its own queue (Yes when it is empty).
    Answer AskYesNoCancel(const QString& text) override
    {
        record(Kind::QuestionWithCancel, text);
        if (threeWayAnswers.isEmpty())
            return Answer::Yes;
        return threeWayAnswers.takeFirst();
    }

    QStringList texts() const
    {
        QStringList out;
        for (const auto& s : shown)
            out << s.text;
        return out;
    }
    void clear() { shown.clear(); }

    QList<Shown> shown;
    QList<bool> answers;
    QList<UnsavedAnswer> saveAnswers;
    QList<Answer> threeWayAnswers;
    std::function<void(const Shown&)> whileShown;

private:
    void record(Kind kind, const QString& text)
    {
        shown.append({kind, text});
        if (whileShown)
            whileShown(shown.last());
    }
};
