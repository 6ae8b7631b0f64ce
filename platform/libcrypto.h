#pragma once

// OpenSSL's libcrypto, loaded when a program first encrypts, decrypts or
// checks a signature: loaded with the program, its three thousand symbols
// were bound before main at every start, though most runs never use it.
// (The database driver loads it too, on its own.) Each function is the
// libcrypto function of the same name. When the library cannot be loaded,
// the functions fail as libcrypto does: the makers and look-ups give null,
// the steps 0, the frees do nothing, OpenSSL_version_num gives 0 and
// OpenSSL_version a text that says so.

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>

namespace tavo::libcrypto {

struct Api
{
    decltype(&::BIO_free) BIO_free;
    decltype(&::BIO_new_mem_buf) BIO_new_mem_buf;
    decltype(&::EVP_CIPHER_CTX_ctrl) EVP_CIPHER_CTX_ctrl;
    decltype(&::EVP_CIPHER_CTX_free) EVP_CIPHER_CTX_free;
    decltype(&::EVP_CIPHER_CTX_new) EVP_CIPHER_CTX_new;
    decltype(&::EVP_DecryptFinal_ex) EVP_DecryptFinal_ex;
    decltype(&::EVP_DecryptInit_ex) EVP_DecryptInit_ex;
    decltype(&::EVP_DecryptUpdate) EVP_DecryptUpdate;
    decltype(&::EVP_DigestVerify) EVP_DigestVerify;
    decltype(&::EVP_DigestVerifyInit) EVP_DigestVerifyInit;
    decltype(&::EVP_EncryptFinal_ex) EVP_EncryptFinal_ex;
    decltype(&::EVP_EncryptInit_ex) EVP_EncryptInit_ex;
    decltype(&::EVP_EncryptUpdate) EVP_EncryptUpdate;
    decltype(&::EVP_MD_CTX_free) EVP_MD_CTX_free;
    decltype(&::EVP_MD_CTX_new) EVP_MD_CTX_new;
    decltype(&::EVP_PKEY_free) EVP_PKEY_free;
    decltype(&::EVP_PKEY_get_id) EVP_PKEY_get_id;
    decltype(&::EVP_PKEY_get_raw_public_key) EVP_PKEY_get_raw_public_key;
    decltype(&::EVP_PKEY_new_raw_public_key) EVP_PKEY_new_raw_public_key;
    decltype(&::EVP_aes_256_cbc) EVP_aes_256_cbc;
    decltype(&::EVP_aes_256_gcm) EVP_aes_256_gcm;
    decltype(&::OpenSSL_version) OpenSSL_version;
    decltype(&::OpenSSL_version_num) OpenSSL_version_num;
    decltype(&::PEM_read_bio_PUBKEY) PEM_read_bio_PUBKEY;
    decltype(&::RAND_bytes) RAND_bytes;
};

// The loaded library's functions (the failing stand-ins when it is missing).
const Api& api();
// Whether the library could be loaded.
bool Available();

inline int BIO_free(BIO* a)
{
    return api().BIO_free(a);
}
inline BIO* BIO_new_mem_buf(const void* buf, int len)
{
    return api().BIO_new_mem_buf(buf, len);
}
inline int EVP_CIPHER_CTX_ctrl(EVP_CIPHER_CTX* ctx, int type, int arg, void* ptr)
{
    return api().EVP_CIPHER_CTX_ctrl(ctx, type, arg, ptr);
}
inline void EVP_CIPHER_CTX_free(EVP_CIPHER_CTX* ctx)
{
    api().EVP_CIPHER_CTX_free(ctx);
}
inline EVP_CIPHER_CTX* EVP_CIPHER_CTX_new()
{
    return api().EVP_CIPHER_CTX_new();
}
inline int EVP_DecryptFinal_ex(EVP_CIPHER_CTX* ctx, unsigned char* out, int* outl)
{
    return api().EVP_DecryptFinal_ex(ctx, out, outl);
}
inline int EVP_DecryptInit_ex(EVP_CIPHER_CTX* ctx, const EVP_CIPHER* cipher, ENGINE* impl,
                              const unsigned char* key, const unsigned char* iv)
{
    return api().EVP_DecryptInit_ex(ctx, cipher, impl, key, iv);
}
inline int EVP_DecryptUpdate(EVP_CIPHER_CTX* ctx, unsigned char* out, int* outl, const unsigned char* in,
                             int inl)
{
    return api().EVP_DecryptUpdate(ctx, out, outl, in, inl);
}
inline int EVP_DigestVerify(EVP_MD_CTX* ctx, const unsigned char* sig, size_t siglen,
                            const unsigned char* tbs, size_t tbslen)
{
    return api().EVP_DigestVerify(ctx, sig, siglen, tbs, tbslen);
}
inline int EVP_DigestVerifyInit(EVP_MD_CTX* ctx, EVP_PKEY_CTX** pctx, const EVP_MD* type, ENGINE* e,
                                EVP_PKEY* pkey)
{
    return api().EVP_DigestVerifyInit(ctx, pctx, type, e, pkey);
}
inline int EVP_EncryptFinal_ex(EVP_CIPHER_CTX* ctx, unsigned char* out, int* outl)
{
    return api().EVP_EncryptFinal_ex(ctx, out, outl);
}
inline int EVP_EncryptInit_ex(EVP_CIPHER_CTX* ctx, const EVP_CIPHER* cipher, ENGINE* impl,
                              const unsigned char* key, const unsigned char* iv)
{
    return api().EVP_EncryptInit_ex(ctx, cipher, impl, key, iv);
}
inline int EVP_EncryptUpdate(EVP_CIPHER_CTX* ctx, unsigned char* out, int* outl, const unsigned char* in,
                             int inl)
{
    return api().EVP_EncryptUpdate(ctx, out, outl, in, inl);
}
inline void EVP_MD_CTX_free(EVP_MD_CTX* ctx)
{
    api().EVP_MD_CTX_free(ctx);
}
inline EVP_MD_CTX* EVP_MD_CTX_new()
{
    return api().EVP_MD_CTX_new();
}
inline void EVP_PKEY_free(EVP_PKEY* pkey)
{
    api().EVP_PKEY_free(pkey);
}
inline int EVP_PKEY_get_id(const EVP_PKEY* pkey)
{
    return api().EVP_PKEY_get_id(pkey);
}
inline int EVP_PKEY_get_raw_public_key(const EVP_PKEY* pkey, unsigned char* pub, size_t* len)
{
    return api().EVP_PKEY_get_raw_public_key(pkey, pub, len);
}
inline EVP_PKEY* EVP_PKEY_new_raw_public_key(int type, ENGINE* e, const unsigned char* pub, size_t len)
{
    return api().EVP_PKEY_new_raw_public_key(type, e, pub, len);
}
inline const EVP_CIPHER* EVP_aes_256_cbc()
{
    return api().EVP_aes_256_cbc();
}
inline const EVP_CIPHER* EVP_aes_256_gcm()
{
    return api().EVP_aes_256_gcm();
}
inline const char* OpenSSL_version(int type)
{
    return api().OpenSSL_version(type);
}
inline unsigned long OpenSSL_version_num()
{
    return api().OpenSSL_version_num();
}
inline EVP_PKEY* PEM_read_bio_PUBKEY(BIO* bp, EVP_PKEY** x, pem_password_cb* cb, void* u)
{
    return api().PEM_read_bio_PUBKEY(bp, x, cb, u);
}
inline int RAND_bytes(unsigned char* buf, int num)
{
    return api().RAND_bytes(buf, num);
}

} // namespace tavo::libcrypto
