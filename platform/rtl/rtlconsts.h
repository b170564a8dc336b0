/*
 * Holds the message texts as inline constants, one definition shared by every file that includes
 * them. The places are filled in order, so a change to their number or order must be matched where
 * the text is used: SFOpenErrorEx takes the full file name first, then the system's reason.
 */
#pragma once
// Message texts of the run-time library; Format puts its arguments at each "%s".

inline constexpr const char* SFOpenErrorEx = "Cannot open file \"%s\". %s";
inline constexpr const char* SFCreateErrorEx = "Cannot create file \"%s\". %s";
inline constexpr const char* SReadError = "Stream read error";
inline constexpr const char* SWriteError = "Stream write error";
inline constexpr const char* SOutOfMemory = "Out of memory";
inline constexpr const char* SUnknownError = "An unknown error occurred";
// The period after the first place is supplied here, so what fills it should end without one.
inline constexpr const char* SOldTextKept = "%s. The old text is kept in %s";
inline constexpr const char* SReplacedMeanwhile =
    "File \"%s\" was replaced by another program while it was converted; it is left as that program wrote it";
inline constexpr const char* SMadeMeanwhile =
    "File \"%s\" was made by another program while it was converted; it is left as that program wrote it";
// Adjacent literals join with nothing between them: the space ending the first piece keeps "be"
// and "given" apart.
inline constexpr const char* SReplacedMovedAside =
    "File \"%s\" was replaced by another program while it was converted, and that program's file could not be "
    "given its name back: it is now %s";
inline constexpr const char* SOldFileLeft =
    "The new text is in place, but the old file could not be removed: it is "
    "left as %s. %s";
inline constexpr const char* SPermissionsNotKept =
    "Its set-user-ID or set-group-ID bit cannot be kept by this user; it is left as it was";
