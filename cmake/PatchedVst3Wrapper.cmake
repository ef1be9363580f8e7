# JUCE 7.0.5's VST3 wrapper is built from a copy of JUCE's plug-in client module in the
# build folder, mended where hosts other than Ardour meet its faults (see the comments
# added there):
# - It trusts the 64-bit size in the trailer it appends to the plug-in's state: a damaged
#   project makes it read outside the state buffer and hand setStateInformation a size
#   far beyond the data, which crashes the host while the project opens.
# - It gives the editor whatever size a host applies with IPlugView::onSize, also one the
#   editor's own size rules do not allow (Ardour 7.3 applies such sizes without asking
#   checkSizeConstraint first), which stretches the panel out of shape.
#   (The host is asked to take the allowed size once per imposed size: Ardour takes it and
#   imposes its window's size again, which must not start a new request each time.)
# - While the editor asks the host for a new size, getSize already reports that size, so a
#   host that compares the two first (the VST3 SDK's example host) never resizes its window.
#   The editor asks from inside onSize, which a host's resize handling need not allow for:
#   the SDK's example host sizes its window for the view back to the size it was handling.
# - On Linux a view unregisters from the host's run loop through the frame, which some
#   hosts clear before removed(), and undoes every view's registration with that run loop
#   at once: the handler stays registered after the last view has deleted it (a host
#   crash), or another view freezes. Its one handler is registered for several file
#   descriptors, and a host whose unregisterEventHandler removes one registration per call
#   (the VST3 SDK's example host) keeps the others after the single call made.
# - Each process call copies a bus's channel mapping, which allocates, on the audio thread
#   (in juce_VST3Common.h, which only the wrapper includes: the mended copy goes beside it).
# - setBusArrangements reports a refused bus count as accepted, and the controller's
#   setComponentState reports success as kNotImplemented.

set(_juce_client "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
set(_patched_root "${CMAKE_BINARY_DIR}/patched-modules")
set(_patched_client "${_patched_root}/juce_audio_plugin_client")
set(_wrapper "VST3/juce_VST3_Wrapper.cpp")

# The mends are written against these exact files; any other JUCE must be looked at again.
function(_orvenda_expect_sha256 file expected)
    file(SHA256 "${file}" actual)
    if(NOT actual STREQUAL expected)
        message(FATAL_ERROR "${file} is not the JUCE 7.0.5 file that cmake/PatchedVst3Wrapper.cmake "
                            "mends (SHA-256 ${actual}). Check whether the faults it mends are still there "
                            "and update the patch.")
    endif()
endfunction()
set(_common "${JUCE_MODULES_DIR}/juce_audio_processors/format_types/juce_VST3Common.h")
_orvenda_expect_sha256("${_juce_client}/${_wrapper}" 394b2e7f715833b8400e08b500cc1ccaf41dc1e780ab72c00e100a2c18fb4fc9)
_orvenda_expect_sha256("${_common}" bd22209c331dda6a1bc7eab610a440a581bf24058db16fab9312563893bb80ac)

# Unchanged files keep their timestamps, so a new configure run recompiles nothing.
file(COPY "${_juce_client}" DESTINATION "${_patched_root}" PATTERN "juce_VST3_Wrapper.cpp" EXCLUDE)

function(_orvenda_replace_once old new)
    string(FIND "${_source}" "${old}" _at)
    if(_at EQUAL -1)
        message(FATAL_ERROR "cmake/PatchedVst3Wrapper.cmake: expected text not found in ${_wrapper}:\n${old}")
    endif()
    string(REPLACE "${old}" "${new}" _changed "${_source}")
    set(_source "${_changed}" PARENT_SCOPE)
endfunction()

# Writes the mended text where the wrapper is built from, touching it only when it changed.
function(_orvenda_write_mended destination)
    file(WRITE "${destination}.new" "${_source}")
    file(COPY_FILE "${destination}.new" "${destination}" ONLY_IF_DIFFERENT)
    file(REMOVE "${destination}.new")
endfunction()

file(READ "${_common}" _source)

# A copy of the mapping holds a std::vector: copying it allocates on the audio thread.
_orvenda_replace_once(
"            const auto mapping = map[busIndex];"
"            const auto& mapping = map[busIndex];")

_orvenda_write_mended("${_patched_client}/VST3/juce_VST3Common.h")

file(READ "${_juce_client}/${_wrapper}" _source)

_orvenda_replace_once(
"#include <juce_audio_processors/format_types/juce_VST3Common.h>"
"#include \"juce_VST3Common.h\" // Orvenda: the mended copy beside this file")

_orvenda_replace_once(
"                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);
                size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);

                if (privateDataSize > 0)
                    setJucePrivateStateInformation (buffer + size, static_cast<int> (privateDataSize));

                size -= sizeof (uint64);"
"                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);

                // Orvenda: a trailer from a damaged project may claim more bytes than the state
                // holds. Such a trailer is ignored (the plug-in's own data carries its length),
                // and the private tree is only taken in a form this wrapper writes, since
                // ValueTree::readFromData trusts counts inside arbitrary bytes.
                const auto trailerOverhead = jucePrivDataIdentifierSize + 2 * sizeof (uint64);

                if (size >= trailerOverhead && privateDataSize <= size - trailerOverhead)
                {
                    size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);

                    if (privateDataSize > 0)
                        setJucePrivateStateInformation (buffer + size, static_cast<int> (privateDataSize));

                    size -= sizeof (uint64);
                }")

_orvenda_replace_once(
"                auto privateData = ValueTree::readFromData (data, static_cast<size_t> (sizeInBytes));
                setBypassed (static_cast<bool> (privateData.getProperty (\"Bypass\", var (false))));"
"                for (const auto bypassed : { false, true })
                {
                    ValueTree privateData (kJucePrivateDataIdentifier);
                    privateData.setProperty (\"Bypass\", var (bypassed), nullptr);
                    MemoryOutputStream written;
                    privateData.writeToStream (written);

                    if (written.getDataSize() == static_cast<size_t> (sizeInBytes)
                        && std::memcmp (written.getData(), data, written.getDataSize()) == 0)
                        setBypassed (bypassed);
                }")

# A size a host imposes is applied to the editor only as far as the editor's rules allow;
# the host is asked (once per imposed size) to take the allowed size instead, and whatever
# of its area the editor leaves free shows the editor's background colour.
_orvenda_replace_once(
"                        if (auto* peer = component->getPeer())
                            peer->updateBounds();
                    }
                }

                return kResultTrue;"
"                        if (auto* peer = component->getPeer())
                            peer->updateBounds();
                    }

                    askHostForAllowedSize();
                }

                return kResultTrue;")

_orvenda_replace_once(
"            ViewRect viewRect;
            getSize (&viewRect);
            onSize (&viewRect);
        }
"
"            ViewRect viewRect;
            getSize (&viewRect);
            onSize (&viewRect);
        }

        // Orvenda: the size that the editor's own rules (its constrainer's limits and aspect
        // ratio) allow for an area of the wrapper, at the area's top left. An area the rules
        // allow is kept as it is; whole pixels keep most sizes a little off the aspect ratio,
        // and less than a pixel of height does not count. Any other area gets the largest
        // allowed size inside it when one fits, else the nearest allowed size.
        Rectangle<int> allowedEditorArea (Rectangle<int> area)
        {
            if (auto* editor = component->pluginEditor.get())
            {
                if (auto* constrainer = editor->getConstrainer())
                {
                    const auto size = editor->getLocalArea (component.get(), area.toFloat());
                    const auto aspect = constrainer->getFixedAspectRatio();

                    if (size.getWidth() >= (float) constrainer->getMinimumWidth()
                        && size.getWidth() <= (float) constrainer->getMaximumWidth()
                        && size.getHeight() >= (float) constrainer->getMinimumHeight()
                        && size.getHeight() <= (float) constrainer->getMaximumHeight()
                        && (aspect <= 0.0 || std::abs (size.getHeight() - size.getWidth() / aspect) < 1.0))
                        return area;
                }
            }

            auto allowed = convertToHostBounds ({ 0, 0, area.getWidth(), area.getHeight() });
            checkSizeConstraint (&allowed);
            allowed = convertFromHostBounds (allowed);
            return { allowed.getWidth(), allowed.getHeight() };
        }

        // Orvenda: some hosts apply a size with onSize without asking checkSizeConstraint
        // first. The editor then keeps to the allowed size, and the host is asked to take
        // that size instead; only once per imposed size, so that a host which insists on
        // its own size is not drawn into a resize ping-pong. A host may also take the size
        // asked for and then impose its window's size again (Ardour 7.3, whose window keeps
        // the size the user dragged it to): that is still the same imposed size.
        // The host is asked once onSize has returned: its resize handling need not be
        // re-entrant (the VST3 SDK's example host sizes its window for the view back to the
        // size it was handling after onSize, undoing a resize made from inside it).
        void askHostForAllowedSize()
        {
            const auto imposed = component->getLocalBounds();

            if (component->getSizeToContainChild() == imposed)
            {
                if (imposed != askedSize)
                    lastDisallowedSize = askedSize = {};
            }
            else if (imposed != lastDisallowedSize)
            {
                lastDisallowedSize = imposed;
                triggerAsyncUpdate();
            }
        }

        void handleAsyncUpdate() override
        {
            // The host may have applied an allowed size in the meantime, or closed the view.
            if (component == nullptr || component->getLocalBounds() == component->getSizeToContainChild())
                return;

            askedSize = component->getSizeToContainChild();
            component->resizeHostWindow();
        }

        Rectangle<int> lastDisallowedSize, askedSize;
")

_orvenda_replace_once(
"                g.fillAll (Colours::black);"
"                // Orvenda: the area around an editor kept to an allowed size shows the
                // editor's own background colour, when it names one.
                const auto background = ResizableWindow::backgroundColourId;
                g.fillAll (pluginEditor != nullptr && pluginEditor->isColourSpecified (background)
                               ? pluginEditor->findColour (background)
                               : Colours::black);")

_orvenda_replace_once(
"                            pluginEditor->setBounds (pluginEditor->getLocalArea (this, newBounds).withPosition (0, 0));
                        }

                        lastBounds = newBounds;"
"                            pluginEditor->setBounds (pluginEditor->getLocalArea (this, owner.allowedEditorArea (newBounds))
                                                         .withPosition (0, 0));
                        }

                        lastBounds = getSizeToContainChild();")

_orvenda_replace_once(
"    class JuceVST3Editor  : public Vst::EditorView,
                            public Steinberg::IPlugViewContentScaleSupport,
                            private Timer
    {"
"    class JuceVST3Editor  : public Vst::EditorView,
                            public Steinberg::IPlugViewContentScaleSupport,
                            private Timer,
                            private AsyncUpdater // Orvenda: asks the host for the allowed size
    {")

# A host may clear the frame before removed(), and may share one run loop among all its
# windows: each view keeps the run loop it registered with, and undoes only its own
# registration, also when it is released without removed().
_orvenda_replace_once(
"    void registerHandlerForFrame (IPlugFrame* plugFrame)
    {
        if (auto* runLoop = getRunLoopFromFrame (plugFrame))
        {
            refreshAttachedEventLoop ([this, runLoop] { hostRunLoops.insert (runLoop); });
            updateCurrentMessageThread();
        }
    }

    void unregisterHandlerForFrame (IPlugFrame* plugFrame)
    {
        if (auto* runLoop = getRunLoopFromFrame (plugFrame))
            refreshAttachedEventLoop ([this, runLoop] { hostRunLoops.erase (runLoop); });
    }"
"    // Orvenda: a view registers with the run loop that its frame has at attached(), and keeps
    // it (with the reference the query took) to unregister from exactly that one later,
    // whatever its frame is by then: some hosts clear the frame before removed().
    VSTComSmartPtr<Steinberg::Linux::IRunLoop> registerHandlerForFrame (IPlugFrame* plugFrame)
    {
        VSTComSmartPtr<Steinberg::Linux::IRunLoop> runLoop (getRunLoopFromFrame (plugFrame), false);

        if (runLoop != nullptr)
        {
            hostRunLoops.insert (runLoop.get());
            updateRegistrations();
            updateCurrentMessageThread();
        }

        return runLoop;
    }

    // Orvenda: undoes one view's registration; other views on the same run loop keep theirs.
    void unregisterHandlerForRunLoop (Steinberg::Linux::IRunLoop* runLoop)
    {
        const auto registration = hostRunLoops.find (runLoop);

        if (registration != hostRunLoops.end())
        {
            hostRunLoops.erase (registration);
            updateRegistrations();
        }
    }")

# Each file descriptor gets an event handler of its own, so that one unregisterEventHandler
# call names exactly one registration however the host reads it; and only what changed is
# registered or unregistered.
_orvenda_replace_once(
"    /*  Connects all known FDs to a single host event loop instance. */
    class AttachedEventLoop
    {
    public:
        AttachedEventLoop() = default;

        AttachedEventLoop (Steinberg::Linux::IRunLoop* loopIn, Steinberg::Linux::IEventHandler* handlerIn)
            : loop (loopIn), handler (handlerIn)
        {
            for (auto& fd : LinuxEventLoopInternal::getRegisteredFds())
                loop->registerEventHandler (handler, fd);
        }

        AttachedEventLoop (AttachedEventLoop&& other) noexcept
        {
            swap (other);
        }

        AttachedEventLoop& operator= (AttachedEventLoop&& other) noexcept
        {
            swap (other);
            return *this;
        }

        AttachedEventLoop (const AttachedEventLoop&) = delete;
        AttachedEventLoop& operator= (const AttachedEventLoop&) = delete;

        ~AttachedEventLoop()
        {
            if (loop == nullptr)
                return;

            loop->unregisterEventHandler (handler);
        }

    private:
        void swap (AttachedEventLoop& other)
        {
            std::swap (other.loop, loop);
            std::swap (other.handler, handler);
        }

        Steinberg::Linux::IRunLoop* loop = nullptr;
        Steinberg::Linux::IEventHandler* handler = nullptr;
    };
"
"    /*  Orvenda: the handler of one file descriptor. Hosts read unregisterEventHandler
        differently: some remove every registration of the handler, others only one per
        call (the VST3 SDK's example host, whose run loop is keyed by descriptor). With a
        handler per descriptor each call names exactly one registration, so nothing is
        left registered to call into the module once it is gone.
    */
    class FdEventHandler final : public Steinberg::Linux::IEventHandler
    {
    public:
        explicit FdEventHandler (EventHandler& ownerIn) : owner (ownerIn) {}

        JUCE_DECLARE_VST3_COM_REF_METHODS

        tresult PLUGIN_API queryInterface (const TUID targetIID, void** obj) override
        {
            return testFor (*this, targetIID, UniqueBase<Steinberg::Linux::IEventHandler>{}).extract (obj);
        }

        void PLUGIN_API onFDIsSet (Steinberg::Linux::FileDescriptor fd) override
        {
            owner.onFDIsSet (fd);
        }

    private:
        EventHandler& owner;
        std::atomic<int> refCount { 1 };
    };
")

_orvenda_replace_once(
"    void fdCallbacksChanged() override
    {
        // The set of active FDs has changed, so deregister from the current event loop and then
        // re-register the current set of FDs.
        refreshAttachedEventLoop ([]{});
    }

    /*  Deregisters from any attached event loop, updates the set of known event loops, and then
        attaches all FDs to the first known event loop.

        The same event loop instance is shared between all plugin instances. Every time an event
        loop is added or removed, this function should be called to register all FDs with a
        suitable event loop.

        Note that there's no API to deregister a single FD for a given event loop. Instead, we must
        deregister all FDs, and then register all known FDs again.
    */
    template <typename Callback>
    void refreshAttachedEventLoop (Callback&& modifyKnownRunLoops)
    {
        // Deregister the old event loop.
        // It's important to call the destructor from the old attached loop before calling the
        // constructor of the new attached loop.
        attachedEventLoop = AttachedEventLoop();

        modifyKnownRunLoops();

        // If we still know about an extant event loop, attach to it.
        if (hostRunLoops.begin() != hostRunLoops.end())
            attachedEventLoop = AttachedEventLoop (*hostRunLoops.begin(), this);
    }
"
"    void fdCallbacksChanged() override
    {
        updateRegistrations();
    }

    /*  Orvenda: all file descriptors are served by the first known run loop. Only what differs
        from the registrations already made is changed: a view that comes or goes on the run
        loop that serves does not take the descriptors away from it even for a moment, and
        the host is not asked to change anything.
    */
    void updateRegistrations()
    {
        auto* const servingRunLoop = hostRunLoops.empty() ? nullptr : *hostRunLoops.begin();

        if (servingRunLoop != registeredRunLoop)
        {
            for (const auto& registration : fdHandlers)
                registeredRunLoop->unregisterEventHandler (registration.second.get());

            fdHandlers.clear();
            registeredRunLoop = servingRunLoop;
        }

        if (registeredRunLoop == nullptr)
            return;

        const auto fds = LinuxEventLoopInternal::getRegisteredFds();

        for (auto registration = fdHandlers.begin(); registration != fdHandlers.end();)
        {
            if (std::find (fds.begin(), fds.end(), registration->first) != fds.end())
            {
                ++registration;
                continue;
            }

            registeredRunLoop->unregisterEventHandler (registration->second.get());
            registration = fdHandlers.erase (registration);
        }

        for (const auto fd : fds)
        {
            if (fdHandlers.find (fd) != fdHandlers.end())
                continue;

            const VSTComSmartPtr<FdEventHandler> handler (new FdEventHandler (*this), false);

            if (registeredRunLoop->registerEventHandler (handler.get(), fd) == kResultTrue)
                fdHandlers.emplace (fd, handler);
        }
    }
")

_orvenda_replace_once(
"    std::multiset<Steinberg::Linux::IRunLoop*> hostRunLoops;
    AttachedEventLoop attachedEventLoop;"
"    std::multiset<Steinberg::Linux::IRunLoop*> hostRunLoops;

    // Orvenda: the run loop that serves the file descriptors, and the handler registered
    // there for each.
    Steinberg::Linux::IRunLoop* registeredRunLoop = nullptr;
    std::map<int, VSTComSmartPtr<FdEventHandler>> fdHandlers;")

_orvenda_replace_once(
"           #if JUCE_LINUX || JUCE_BSD
            eventHandler->registerHandlerForFrame (plugFrame);
           #endif"
"           #if JUCE_LINUX || JUCE_BSD
            unregisterFromRunLoop();
            registeredRunLoop = eventHandler->registerHandlerForFrame (plugFrame);
           #endif")

_orvenda_replace_once(
"           #if JUCE_LINUX || JUCE_BSD
            eventHandler->unregisterHandlerForFrame (plugFrame);
           #endif"
"           #if JUCE_LINUX || JUCE_BSD
            unregisterFromRunLoop();
           #endif")

_orvenda_replace_once(
"                cubase10Workaround.reset (new Cubase10WindowResizeWorkaround (*this));
           #endif
        }
"
"                cubase10Workaround.reset (new Cubase10WindowResizeWorkaround (*this));
           #endif
        }

       #if JUCE_LINUX || JUCE_BSD
        // Orvenda: a view that the host releases without removed() unregisters too, while the
        // shared event handler is still there.
        ~JuceVST3Editor() override
        {
            unregisterFromRunLoop();
        }
       #endif
")

_orvenda_replace_once(
"        SharedResourcePointer<EventHandler> eventHandler;
       #endif"
"        SharedResourcePointer<EventHandler> eventHandler;

        // Orvenda: the run loop this view is registered with, if any.
        VSTComSmartPtr<Steinberg::Linux::IRunLoop> registeredRunLoop;

        void unregisterFromRunLoop()
        {
            if (registeredRunLoop != nullptr)
                eventHandler->unregisterHandlerForRunLoop (registeredRunLoop.get());

            registeredRunLoop = nullptr;
        }
       #endif")

# A host that compares getSize with the size asked for before it resizes its window must see
# the size it applied last while the editor asks for a new one.
_orvenda_replace_once(
"                auto editorBounds = component->getSizeToContainChild();

                *size = convertToHostBounds"
"                // Orvenda: while the editor asks the host for its new size, the view still has the
                // size the host applied last; a host that compares the two first (the VST3 SDK's
                // example host) would otherwise take the request for done and keep its window.
                auto editorBounds = component->isResizingParent() ? component->getLocalBounds()
                                                                  : component->getSizeToContainChild();

                *size = convertToHostBounds")

_orvenda_replace_once(
"                    return getLocalArea (pluginEditor.get(), pluginEditor->getLocalBounds());

                return {};
            }
"
"                    return getLocalArea (pluginEditor.get(), pluginEditor->getLocalBounds());

                return {};
            }

            // Orvenda: true while the host is being asked to take the editor's size.
            bool isResizingParent() const { return resizingParent; }
")

_orvenda_replace_once(
"        if (numIns > numInputBuses || numOuts > numOutputBuses)
            return false;"
"        if (numIns > numInputBuses || numOuts > numOutputBuses)
            return kResultFalse; // Orvenda: false would read as kResultTrue")

_orvenda_replace_once(
"        return Vst::EditController::setComponentState (stream);"
"        // Orvenda: the base class does nothing and answers kNotImplemented, which a host takes
        // for a failure of the work done above.
        ignoreUnused (stream);
        return kResultOk;")

_orvenda_write_mended("${_patched_client}/${_wrapper}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${_juce_client}/${_wrapper}" "${_common}" "${CMAKE_CURRENT_LIST_FILE}")

# Point JUCE's VST3 wrapper target at the mended copy.
get_target_property(_wrapper_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
list(TRANSFORM _wrapper_sources REPLACE "^${_juce_client}/" "${_patched_client}/" OUTPUT_VARIABLE _mended_sources)
if(_mended_sources STREQUAL _wrapper_sources)
    message(FATAL_ERROR "cmake/PatchedVst3Wrapper.cmake: the VST3 wrapper target does not build from "
                        "${_juce_client} (sources: ${_wrapper_sources})")
endif()
set_target_properties(juce_audio_plugin_client_VST3 PROPERTIES INTERFACE_SOURCES "${_mended_sources}")
