// Data blocks, base64 and paths.
//
// A binary block is kept in the engine's settings store as the base64 text of its bytes under
// a key (the game state is persisted this way). The codec is RFC 4648 base64 (standard
// alphabet, "=" padding); zqBase64Encode/zqBase64Decode add the library's byte scramble on top,
// for values the program keeps obscured (the server address, the ad-network identifiers).
// Files are read through the engine's file utilities; writable paths are under the app's
// writable directory. Main thread only.
#pragma once

#include <string>

// A buffer size always enough for zq_base64_encode of n bytes, line breaks and NUL included.
int zq_base64_encode_len(int n);
// Encodes n bytes into out and NUL-terminates; with lineBreaks, CR LF follows every 57 input
// bytes (lines of 76 characters). Returns the characters written plus one for the NUL.
int zq_base64_encode(char* out, const char* in, int n, bool lineBreaks);
// A buffer size enough for zq_base64_decode of text.
int zq_base64_decode_len(const char* text);
// Decodes the base64 text up to its first character that is neither in the alphabet nor
// whitespace (the "=" padding, the NUL, anything else); whitespace between groups of four is
// skipped. Returns the bytes written; out is not terminated.
int zq_base64_decode(char* out, const char* text);

// Scrambled base64: the bytes are shifted by a growing offset before encoding (and back after
// decoding). Every byte value round-trips. The decoded text is NUL-terminated after its
// length, as std::string is.
std::string zqBase64Encode(const void* data, unsigned n);
std::string zqBase64Decode(const char* text);

// Stores the base64 of n bytes (the empty text for n <= 0) as the string value of key. The
// caller flushes the settings store.
void zq_data_save(const char* key, const void* data, int n);
// Decodes the string value of key into dst and returns the decoded length. An absent or empty
// value writes one 0 byte and returns 0; a value that decodes to more than capacity bytes
// copies nothing and returns 0. A 0 byte follows the data when it is shorter than capacity.
// Text that is not base64 decodes as far as its first invalid character.
int zq_data_load(const char* key, void* dst, int capacity);

// The whole file of a resource name, in a buffer the caller frees with delete[]; its length in
// *size. A file that cannot be read gives null and a size of 0.
unsigned char* zq_bin_load(const char* name, int* size);
// The engine's full path of a resource name ("" when there is no such file).
std::string zq_path_get_read(const char* name);
// name itself when it is absolute ("C:...", "/...", "\..."), else the writable directory
// followed by name.
std::string zq_path_get_write(const char* name);
// Writes n bytes to a new file at zq_path_get_write(name), except that a leading backslash
// does not count as absolute here. Nothing is written when the file cannot be opened.
void zq_bin_dump(const void* data, int n, const char* name);
void zq_delete_userdata();

// Compression is not available: both return 0 and produce nothing; 0 means failure.
int zq_zip(const void* in, int n, void* out, int capacity);
int zq_unzip(const void* in, int n, void* out, int capacity);
