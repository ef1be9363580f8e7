# JUCE 7.0.5's VST3 wrapper is built from a copy of JUCE's plug-in client module in the
# build folder, mended in two places (see the comments added there):
# - It trusts the 64-bit size in the trailer it appends to the plug-in's state: a damaged
#   project makes it read outside the state buffer and hand setStateInformation a size
#   far beyond the data, which crashes the host while the project opens.
# - It gives the editor whatever size a host applies with IPlugView::onSize, also one the
#   editor's own size rules do not allow (Ardour 7.3 applies such sizes without asking
#   checkSizeConstraint first), which stretches the panel out of shape.

set(_juce_client "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
set(_patched_root "${CMAKE_BINARY_DIR}/patched-modules")
set(_patched_client "${_patched_root}/juce_audio_plugin_client")
set(_wrapper "VST3/juce_VST3_Wrapper.cpp")

# The mend is written against this exact file; any other JUCE must be looked at again.
set(_expected_sha256 394b2e7f715833b8400e08b500cc1ccaf41dc1e780ab72c00e100a2c18fb4fc9)
file(SHA256 "${_juce_client}/${_wrapper}" _actual_sha256)
if(NOT _actual_sha256 STREQUAL _expected_sha256)
    message(FATAL_ERROR "${_juce_client}/${_wrapper} is not the JUCE 7.0.5 wrapper that "
                        "cmake/PatchedVst3Wrapper.cmake mends (SHA-256 ${_actual_sha256}). "
                        "Check whether its state-trailer handling and its onSize still need the mends and update the patch.")
endif()

# Unchanged files keep their timestamps, so a new configure run recompiles nothing.
file(COPY "${_juce_client}" DESTINATION "${_patched_root}" PATTERN "juce_VST3_Wrapper.cpp" EXCLUDE)
file(READ "${_juce_client}/${_wrapper}" _source)

function(_orvenda_replace_once old new)
    string(FIND "${_source}" "${old}" _at)
    if(_at EQUAL -1)
        message(FATAL_ERROR "cmake/PatchedVst3Wrapper.cmake: expected text not found in ${_wrapper}:\n${old}")
    endif()
    string(REPLACE "${old}" "${new}" _changed "${_source}")
    set(_source "${_changed}" PARENT_SCOPE)
endfunction()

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
        // its own size is not drawn into a resize ping-pong.
        void askHostForAllowedSize()
        {
            const auto imposed = component->getLocalBounds();

            if (component->getSizeToContainChild() == imposed)
            {
                lastDisallowedSize = {};
            }
            else if (imposed != lastDisallowedSize)
            {
                lastDisallowedSize = imposed;
                component->resizeHostWindow();
            }
        }

        Rectangle<int> lastDisallowedSize;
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

file(WRITE "${_patched_root}/juce_VST3_Wrapper.cpp.new" "${_source}")
file(COPY_FILE "${_patched_root}/juce_VST3_Wrapper.cpp.new" "${_patched_client}/${_wrapper}" ONLY_IF_DIFFERENT)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${_juce_client}/${_wrapper}" "${CMAKE_CURRENT_LIST_FILE}")

# Point JUCE's VST3 wrapper target at the mended copy.
get_target_property(_wrapper_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
list(TRANSFORM _wrapper_sources REPLACE "^${_juce_client}/" "${_patched_client}/" OUTPUT_VARIABLE _mended_sources)
if(_mended_sources STREQUAL _wrapper_sources)
    message(FATAL_ERROR "cmake/PatchedVst3Wrapper.cmake: the VST3 wrapper target does not build from "
                        "${_juce_client} (sources: ${_wrapper_sources})")
endif()
set_target_properties(juce_audio_plugin_client_VST3 PROPERTIES INTERFACE_SOURCES "${_mended_sources}")
