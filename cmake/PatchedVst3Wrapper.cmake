# JUCE 7.0.5's VST3 wrapper trusts the 64-bit size in the trailer it appends to the
# plug-in's state: a damaged project makes it read outside the state buffer and hand
# setStateInformation a size far beyond the data, which crashes the host while the
# project opens. The wrapper is therefore built from a copy of JUCE's plug-in client
# module in the build folder, with that one function mended (see the comment added there).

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
                        "Check whether its state-trailer handling still needs the mend and update the patch.")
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

# Compare the tag as bytes: building a String from arbitrary bytes can read past the end.
_orvenda_replace_once(
"            String magic (CharPointer_UTF8 (buffer + size - jucePrivDataIdentifierSize),
                          CharPointer_UTF8 (buffer + size));

            if (magic == kJucePrivateDataIdentifier)"
"            if (std::memcmp (buffer + size - jucePrivDataIdentifierSize,
                             kJucePrivateDataIdentifier, jucePrivDataIdentifierSize) == 0)")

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
