/*
 * Binds the libcrypto functions the program uses at run time and hands them out as one table of
 * function pointers. The first call of api() or Available() runs loaded(), which opens the library
 * and looks up each symbol, starting from the fallback table of missingLibrary(). The outcome,
 * good or bad, sits in one function-local static that both calls read, so they cannot disagree. No
 * set-up call is needed beforehand.
 */
#include "platform/libcrypto.h"

#include "platform/libraryload.h"

namespace tavo::libcrypto {

namespace {

// The stand-ins of a library that could not be loaded.
Api missingLibrary()
{
    // Value-initialised, so a field not assigned below stays null and calling it would crash. A
    // function added to Api therefore needs a line here as well as one in loaded().
    Api a{};
    a.BIO_free = [](BIO*) { return 0; };
    // The return type is spelled out because a bare nullptr would deduce std::nullptr_t, and the
    // lambda would not convert to the field's pointer type.
    a.BIO_new_mem_buf = [](const void*, int) -> BIO* { return nullptr; };
    a.EVP_CIPHER_CTX_ctrl = [](EVP_CIPHER_CTX*, int, int, void*) { return 0; };
    a.EVP_CIPHER_CTX_free = [](EVP_CIPHER_CTX*) {};
    a.EVP_CIPHER_CTX_new = []() -> EVP_CIPHER_CTX* { return nullptr; };
    a.EVP_DecryptFinal_ex = [](EVP_CIPHER_CTX*, unsigned char*, int*) { return 0; };
    a.EVP_DecryptInit_ex = [](EVP_CIPHER_CTX*, const EVP_CIPHER*, ENGINE*, const unsigned char*,
                              const unsigned char*) { return 0; };
    a.EVP_DecryptUpdate = [](EVP_CIPHER_CTX*, unsigned char*, int*, const unsigned char*, int) { return 0; };
    // 0 is what libcrypto answers for a signature that does not match, so a caller testing for 1
    // rejects the data when the library is missing.
    a.EVP_DigestVerify = [](EVP_MD_CTX*, const unsigned char*, size_t, const unsigned char*, size_t) {
        return 0;
    };
    a.EVP_DigestVerifyInit = [](EVP_MD_CTX*, EVP_PKEY_CTX**, const EVP_MD*, ENGINE*, EVP_PKEY*) { return 0; };
    a.EVP_EncryptFinal_ex = [](EVP_CIPHER_CTX*, unsigned char*, int*) { return 0; };
    a.EVP_EncryptInit_ex = [](EVP_CIPHER_CTX*, const EVP_CIPHER*, ENGINE*, const unsigned char*,
                              const unsigned char*) { return 0; };
    a.EVP_EncryptUpdate = [](EVP_CIPHER_CTX*, unsigned char*, int*, const unsigned char*, int) { return 0; };
    a.EVP_MD_CTX_free = [](EVP_MD_CTX*) {};
    a.EVP_MD_CTX_new = []() -> EVP_MD_CTX* { return nullptr; };
    a.EVP_PKEY_free = [](EVP_PKEY*) {};
    a.EVP_PKEY_get_id = [](const EVP_PKEY*) { return 0; };
    a.EVP_PKEY_get_raw_public_key = [](const EVP_PKEY*, unsigned char*, size_t*) { return 0; };
    a.EVP_PKEY_new_raw_public_key = [](int, ENGINE*, const unsigned char*, size_t) -> EVP_PKEY* {
        return nullptr;
    };
    a.EVP_aes_256_cbc = []() -> const EVP_CIPHER* { return nullptr; };
    a.EVP_aes_256_gcm = []() -> const EVP_CIPHER* { return nullptr; };
    a.OpenSSL_version = [](int) { return "libcrypto could not be loaded"; };
    // The UL suffix makes the lambda return unsigned long; a plain 0 would deduce int and not
    // convert to this field's type.
    a.OpenSSL_version_num = []() { return 0UL; };
    a.PEM_read_bio_PUBKEY = [](BIO*, EVP_PKEY**, pem_password_cb*, void*) -> EVP_PKEY* { return nullptr; };
    // The buffer is left untouched, so a caller must check for 1 before using its bytes.
    a.RAND_bytes = [](unsigned char*, int) { return 0; };
    return a;
}

const TLoadedLibrary<Api>& loaded()
{
    // Initialised once, even when several threads arrive together. A failure is kept too: there is
    // no second try during the run.
    static const TLoadedLibrary<Api> library =
        LoadLibraryApi("libcrypto.so.3", missingLibrary(), [](const auto& resolve, Api& a) {
            // The chain stops at the first absent symbol, and then the whole fallback table is
            // used: with only RAND_bytes missing, the functions already found are dropped too.
            // Each string must match its field, as the cast in the loader hides a mix-up of, say,
            // the two EVP_aes getters.
            return resolve("BIO_free", a.BIO_free) && resolve("BIO_new_mem_buf", a.BIO_new_mem_buf) &&
                   resolve("EVP_CIPHER_CTX_ctrl", a.EVP_CIPHER_CTX_ctrl) &&
                   resolve("EVP_CIPHER_CTX_free", a.EVP_CIPHER_CTX_free) &&
                   resolve("EVP_CIPHER_CTX_new", a.EVP_CIPHER_CTX_new) &&
                   resolve("EVP_DecryptFinal_ex", a.EVP_DecryptFinal_ex) &&
                   resolve("EVP_DecryptInit_ex", a.EVP_DecryptInit_ex) &&
                   resolve("EVP_DecryptUpdate", a.EVP_DecryptUpdate) &&
                   resolve("EVP_DigestVerify", a.EVP_DigestVerify) &&
                   resolve("EVP_DigestVerifyInit", a.EVP_DigestVerifyInit) &&
                   resolve("EVP_EncryptFinal_ex", a.EVP_EncryptFinal_ex) &&
                   resolve("EVP_EncryptInit_ex", a.EVP_EncryptInit_ex) &&
                   resolve("EVP_EncryptUpdate", a.EVP_EncryptUpdate) &&
                   resolve("EVP_MD_CTX_free", a.EVP_MD_CTX_free) &&
                   resolve("EVP_MD_CTX_new", a.EVP_MD_CTX_new) && resolve("EVP_PKEY_free", a.EVP_PKEY_free) &&
                   resolve("EVP_PKEY_get_id", a.EVP_PKEY_get_id) &&
                   resolve("EVP_PKEY_get_raw_public_key", a.EVP_PKEY_get_raw_public_key) &&
                   resolve("EVP_PKEY_new_raw_public_key", a.EVP_PKEY_new_raw_public_key) &&
                   resolve("EVP_aes_256_cbc", a.EVP_aes_256_cbc) &&
                   resolve("EVP_aes_256_gcm", a.EVP_aes_256_gcm) &&
                   resolve("OpenSSL_version", a.OpenSSL_version) &&
                   resolve("OpenSSL_version_num", a.OpenSSL_version_num) &&
                   resolve("PEM_read_bio_PUBKEY", a.PEM_read_bio_PUBKEY) &&
                   resolve("RAND_bytes", a.RAND_bytes);
        });
    return library;
}

} // namespace

const Api& api()
{
    return loaded().api;
}

// Loads the library if nothing has yet. Also false when the library opens but lacks one listed
// symbol.
bool Available()
{
    return loaded().available;
}

} // namespace tavo::libcrypto
