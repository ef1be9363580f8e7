#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own message-loop step, which its modal loops use; test programs drive the
// message loop with it since plug-in builds leave JUCE's modal loops switched off.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace testing_support
{
// Runs the message loop for the given time: timers, async updates and change messages.
inline void pumpMessages(int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
}
} // namespace testing_support
