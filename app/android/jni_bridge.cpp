#include "app/android/jni_bridge.h"

#include <utility>

namespace {

// Owns one local reference and deletes it when the call is over, on every path.
class LocalRef {
 public:
  LocalRef(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  ~LocalRef() {
    if (ref_ != nullptr) env_->DeleteLocalRef(ref_);
  }
  jobject get() const { return ref_; }
  explicit operator bool() const { return ref_ != nullptr; }

 private:
  JNIEnv* env_;
  jobject ref_;
};

// True when a Java exception was pending; it is cleared so the next JNI call is legal.
bool threw(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

// Looks the host class up; null (with any exception cleared) when it is missing.
jclass findClass(JNIEnv* env, const std::string& name) {
  jclass cls = env->FindClass(name.c_str());
  if (threw(env)) {
    if (cls != nullptr) env->DeleteLocalRef(cls);
    return nullptr;
  }
  return cls;
}

jmethodID staticMethod(JNIEnv* env, jclass cls, const char* name, const char* sig) {
  jmethodID id = env->GetStaticMethodID(cls, name, sig);
  return threw(env) ? nullptr : id;
}

jmethodID instanceMethod(JNIEnv* env, jclass cls, const char* name, const char* sig) {
  jmethodID id = env->GetMethodID(cls, name, sig);
  return threw(env) ? nullptr : id;
}

// The environment to use now, with any exception left over from elsewhere cleared first: no
// JNI call may be made while one is pending.
JNIEnv* ready(const JniHostBridge::EnvSource& source) {
  JNIEnv* env = source ? source() : nullptr;
  if (env != nullptr) threw(env);
  return env;
}

}  // namespace

std::u16string utf8ToUtf16(const std::string& text) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::u16string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char lead = s[i];
    char32_t cp = kReplacement;
    size_t len = 1;
    char32_t min = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      len = 2;
      cp = lead & 0x1Fu;
      min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      len = 3;
      cp = lead & 0x0Fu;
      min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      len = 4;
      cp = lead & 0x07u;
      min = 0x10000;
    } else {
      len = 0;  // a stray continuation byte or an invalid lead byte
    }
    if (len > 1) {
      size_t k = 1;
      while (k < len && i + k < n && (s[i + k] & 0xC0u) == 0x80u) {
        cp = (cp << 6) | (s[i + k] & 0x3Fu);
        ++k;
      }
      // Truncated, overlong, surrogate or out-of-range sequences give one replacement for the
      // bytes read so far.
      if (k < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = kReplacement;
        len = k;
      }
    } else if (len == 0) {
      cp = kReplacement;
      len = 1;
    }
    i += len;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

JniHostBridge::JniHostBridge(JavaVM* vm, std::string hostClass)
    : JniHostBridge(
          [vm]() -> JNIEnv* {
            void* env = nullptr;
            if (vm == nullptr || vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return nullptr;
            return static_cast<JNIEnv*>(env);
          },
          std::move(hostClass)) {}

JniHostBridge::JniHostBridge(EnvSource env, std::string hostClass)
    : env_(std::move(env)), hostClass_(std::move(hostClass)) {}

void JniHostBridge::openMoreGame() { count(callStaticVoid("OpenMoreGame")); }
void JniHostBridge::saveImageToGallery(const std::string& file) { count(callSaveImage(file)); }
void JniHostBridge::exitGame() { count(callStaticVoid("ExitGame")); }
void JniHostBridge::setMultyTouchOn() { count(callStaticVoid("setMultyTouchOn")); }
void JniHostBridge::setMultyTouchOff() { count(callStaticVoid("setMultyTouchOff")); }

bool JniHostBridge::callStaticVoid(const char* name) {
  JNIEnv* env = ready(env_);
  if (env == nullptr) return false;
  LocalRef cls(env, findClass(env, hostClass_));
  if (!cls) return false;
  auto* c = static_cast<jclass>(cls.get());
  jmethodID method = staticMethod(env, c, name, "()V");
  if (method == nullptr) return false;
  env->CallStaticVoidMethod(c, method);
  return !threw(env);
}

bool JniHostBridge::callSaveImage(const std::string& file) {
  JNIEnv* env = ready(env_);
  if (env == nullptr) return false;
  LocalRef cls(env, findClass(env, hostClass_));
  if (!cls) return false;
  auto* c = static_cast<jclass>(cls.get());
  const std::string instanceSig = "()L" + hostClass_ + ";";
  jmethodID getInstance = staticMethod(env, c, "getInstance", instanceSig.c_str());
  if (getInstance == nullptr) return false;
  jobject raw = env->CallStaticObjectMethod(c, getInstance);
  if (threw(env)) {
    if (raw != nullptr) env->DeleteLocalRef(raw);
    return false;
  }
  LocalRef instance(env, raw);
  if (!instance) return false;  // no activity right now: same as a failed lookup
  jmethodID save = instanceMethod(env, c, "saveImageToGallery", "(Ljava/lang/String;)V");
  if (save == nullptr) return false;
  const std::u16string utf16 = utf8ToUtf16(file);
  jstring str = env->NewString(reinterpret_cast<const jchar*>(utf16.data()),
                               static_cast<jsize>(utf16.size()));
  if (threw(env)) {
    if (str != nullptr) env->DeleteLocalRef(str);
    return false;
  }
  LocalRef arg(env, str);
  if (!arg) return false;
  env->CallVoidMethod(instance.get(), save, arg.get());
  return !threw(env);
}
