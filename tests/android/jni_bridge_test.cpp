// The Android host bridge against a real JVM: Java stand-ins for the host activity record every
// call they receive, and the VM runs with -Xcheck:jni so that an unchecked exception or a leaked
// local reference shows up as a warning, which fails the test.
#include <jni.h>

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/android/jni_bridge.h"
#include "app/android/jni_entry.h"
#include "app/globals.h"
#include "app/host_bridge.h"

// Lets System.loadLibrary("biscuit_android_natives") find the game's natives in this program, the
// way the VM finds a library linked in statically.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_biscuit_android_natives(JavaVM*, void*) {
  return JNI_VERSION_1_8;
}

// Under the leak checker: the VM keeps its own allocations (compiled code, method data, locks)
// until the process ends. Only those are set aside; leaks in the game's code are still reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\n"; }

namespace {

constexpr const char* kHost = "com/biscuit/game/AppActivity";

// Everything the VM prints (its -Xcheck:jni warnings among it), also passed on to stderr.
std::mutex outputMutex;
std::string& vmOutput() {
  static std::string out;
  return out;
}

jint JNICALL captureVmOutput(FILE* /*fp*/, const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return n;
  std::string text(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  text.resize(static_cast<size_t>(n));
  std::fputs(text.c_str(), stderr);
  std::lock_guard<std::mutex> lock(outputMutex);
  vmOutput() += text;
  return n;
}

std::string vmOutputSince(size_t mark) {
  std::lock_guard<std::mutex> lock(outputMutex);
  return vmOutput().size() > mark ? vmOutput().substr(mark) : std::string();
}
size_t vmOutputMark() {
  std::lock_guard<std::mutex> lock(outputMutex);
  return vmOutput().size();
}

// One VM per process (a VM cannot be created twice), with this thread attached as its main
// thread. It lives until the process ends.
JavaVM* vm() {
  static JavaVM* created = [] {
    std::string classPath = std::string("-Djava.class.path=") + BISCUIT_TEST_CLASSES_DIR;
    std::string checkJni = "-Xcheck:jni", heap = "-Xmx64m", gc = "-XX:+UseSerialGC";
    std::string hook = "vfprintf";
    void* hookFn = nullptr;
    auto* fn = &captureVmOutput;
    static_assert(sizeof(fn) == sizeof(hookFn));
    std::memcpy(&hookFn, &fn, sizeof(fn));
    JavaVMOption options[] = {{classPath.data(), nullptr},
                              {checkJni.data(), nullptr},
                              {heap.data(), nullptr},
                              {gc.data(), nullptr},
                              {hook.data(), hookFn}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* jvm = nullptr;
    void* env = nullptr;
    return JNI_CreateJavaVM(&jvm, &env, &args) == JNI_OK ? jvm : nullptr;
  }();
  return created;
}

JNIEnv* mainEnv() {
  void* env = nullptr;
  if (vm() == nullptr || vm()->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return nullptr;
  return static_cast<JNIEnv*>(env);
}

// The game operations, so one table row can name the call it makes.
enum class Op { MoreGame, SaveImage, ExitGame, TouchOn, TouchOff };
constexpr Op kAllOps[] = {Op::MoreGame, Op::SaveImage, Op::ExitGame, Op::TouchOn, Op::TouchOff};

const char* opName(Op op) {
  switch (op) {
    case Op::MoreGame:
      return "openMoreGame";
    case Op::SaveImage:
      return "saveImageToGallery";
    case Op::ExitGame:
      return "exitGame";
    case Op::TouchOn:
      return "setMultyTouchOn";
    case Op::TouchOff:
      return "setMultyTouchOff";
  }
  return "?";
}

void run(HostBridge& bridge, Op op) {
  switch (op) {
    case Op::MoreGame:
      bridge.openMoreGame();
      break;
    case Op::SaveImage:
      bridge.saveImageToGallery("Image_Save.png");
      break;
    case Op::ExitGame:
      bridge.exitGame();
      break;
    case Op::TouchOn:
      bridge.setMultyTouchOn();
      break;
    case Op::TouchOff:
      bridge.setMultyTouchOff();
      break;
  }
}

// What the stand-in host records when `op` reaches it.
std::u16string arrival(Op op) {
  switch (op) {
    case Op::MoreGame:
      return u"OpenMoreGame()V";
    case Op::SaveImage:
      return u"getInstance()Lcom/biscuit/game/AppActivity;|"
             u"saveImageToGallery(Ljava/lang/String;)V Image_Save.png";
    case Op::ExitGame:
      return u"ExitGame()V";
    case Op::TouchOn:
      return u"setMultyTouchOn()V";
    case Op::TouchOff:
      return u"setMultyTouchOff()V";
  }
  return u"?";
}

// An environment that passes every call the bridge makes on to the real one and keeps books:
// the local references made and not yet deleted, and any method called on a null object (which
// HotSpot answers with an exception but the device's checked mode aborts on).
struct JniAudit {
  explicit JniAudit(JNIEnv* env) : real(env) {
    table.FindClass = [](JNIEnv*, const char* name) -> jclass {
      return current->made(current->real->FindClass(name));
    };
    table.ExceptionCheck = [](JNIEnv*) { return current->real->ExceptionCheck(); };
    table.ExceptionClear = [](JNIEnv*) { current->real->ExceptionClear(); };
    table.GetStaticMethodID = [](JNIEnv*, jclass c, const char* n, const char* sig) {
      return current->real->GetStaticMethodID(c, n, sig);
    };
    table.GetMethodID = [](JNIEnv*, jclass c, const char* n, const char* sig) {
      return current->real->GetMethodID(c, n, sig);
    };
    table.CallStaticVoidMethodV = [](JNIEnv*, jclass c, jmethodID m, va_list args) {
      current->real->CallStaticVoidMethodV(c, m, args);
    };
    table.CallStaticObjectMethodV = [](JNIEnv*, jclass c, jmethodID m, va_list args) {
      return current->made(current->real->CallStaticObjectMethodV(c, m, args));
    };
    table.CallVoidMethodV = [](JNIEnv*, jobject obj, jmethodID m, va_list args) {
      if (obj == nullptr) ++current->nullReceivers;
      current->real->CallVoidMethodV(obj, m, args);
    };
    table.NewString = [](JNIEnv*, const jchar* chars, jsize len) {
      return current->made(current->real->NewString(chars, len));
    };
    table.DeleteLocalRef = [](JNIEnv*, jobject ref) {
      if (current->live.erase(ref) == 0) ++current->strayDeletes;
      current->real->DeleteLocalRef(ref);
    };
    fake.functions = &table;
    current = this;
  }
  ~JniAudit() { current = nullptr; }
  JniAudit(const JniAudit&) = delete;
  JniAudit& operator=(const JniAudit&) = delete;

  template <class T>
  T made(T ref) {
    if (ref != nullptr) live.insert(ref);
    return ref;
  }
  JNIEnv* env() { return &fake; }

  static inline JniAudit* current = nullptr;
  JNIEnv* real;
  JNINativeInterface_ table{};  // functions the bridge does not use stay null
  JNIEnv fake{};
  std::set<jobject> live;
  int nullReceivers = 0;
  int strayDeletes = 0;
};

class AndroidBridge : public ::testing::Test {
 protected:
  void SetUp() override {
    env = mainEnv();
    ASSERT_NE(env, nullptr) << "could not create the JVM";
    setHost(nullptr, false);
    takeCalls();
    mark = vmOutputMark();
  }

  void TearDown() override {
    if (env == nullptr) return;
    EXPECT_FALSE(env->ExceptionCheck()) << "a Java exception was left pending";
    env->ExceptionClear();
    setHost(nullptr, false);
    EXPECT_EQ(vmOutputSince(mark).find("WARNING"), std::string::npos)
        << "the VM reported a JNI fault:\n"
        << vmOutputSince(mark);
  }

  // Fails the test (and clears it) when the test's own JNI call threw.
  void check(const char* what) {
    if (env->ExceptionCheck()) {
      env->ExceptionDescribe();
      ADD_FAILURE() << "Java exception in " << what;
    }
  }

  // The stand-in's switches: the method that throws (null: none) and a null getInstance.
  void setHost(const char* throwIn, bool noInstance) {
    jclass log = env->FindClass("com/biscuit/game/HostLog");
    check("FindClass HostLog");
    ASSERT_NE(log, nullptr);
    jfieldID field = env->GetStaticFieldID(log, "throwIn", "Ljava/lang/String;");
    check("throwIn");
    jstring name = throwIn ? env->NewStringUTF(throwIn) : nullptr;
    check("NewStringUTF");
    env->SetStaticObjectField(log, field, name);
    check("SetStaticObjectField");
    if (name) env->DeleteLocalRef(name);
    env->DeleteLocalRef(log);

    jclass host = env->FindClass(kHost);
    check("FindClass host");
    ASSERT_NE(host, nullptr);
    jfieldID flag = env->GetStaticFieldID(host, "noInstance", "Z");
    check("noInstance");
    env->SetStaticBooleanField(host, flag, noInstance ? JNI_TRUE : JNI_FALSE);
    check("SetStaticBooleanField");
    env->DeleteLocalRef(host);
  }

  // Every host call recorded since the last take, '|'-separated, in the host's own characters.
  std::u16string takeCalls() {
    jclass log = env->FindClass("com/biscuit/game/HostLog");
    check("FindClass HostLog");
    if (log == nullptr) return u"<no HostLog>";
    jmethodID take = env->GetStaticMethodID(log, "take", "()Ljava/lang/String;");
    check("take");
    auto str = static_cast<jstring>(env->CallStaticObjectMethod(log, take));
    check("HostLog.take");
    std::u16string calls;
    if (str != nullptr) {
      const jchar* chars = env->GetStringChars(str, nullptr);
      check("GetStringChars");
      calls.assign(reinterpret_cast<const char16_t*>(chars),
                   static_cast<size_t>(env->GetStringLength(str)));
      env->ReleaseStringChars(str, chars);
      env->DeleteLocalRef(str);
    }
    env->DeleteLocalRef(log);
    return calls;
  }

  JNIEnv* env = nullptr;
  size_t mark = 0;
};

TEST_F(AndroidBridge, EachCallArrivesWithItsNameSignatureAndArgument) {
  JniHostBridge bridge(vm());
  EXPECT_EQ(bridge.hostClass(), kHost);
  for (Op op : kAllOps) {
    SCOPED_TRACE(opName(op));
    run(bridge, op);
    EXPECT_EQ(takeCalls(), arrival(op));
  }
  EXPECT_EQ(bridge.skippedCalls(), 0);
}

TEST_F(AndroidBridge, GameCallsReachTheHostThroughAdCallJni) {
  AdCall_Jni::setBridge(std::make_unique<JniHostBridge>(vm()));
  AdCall_Jni::MoreGame();
  AdCall_Jni::SaveImageToJNI();
  AdCall_Jni::PhotoCallPopup();
  AdCall_Jni::EnableMultyTouch();
  AdCall_Jni::DisableMultyToch();
  AdCall_Jni::setBridge(nullptr);
  EXPECT_EQ(takeCalls(),
            u"OpenMoreGame()V|getInstance()Lcom/biscuit/game/AppActivity;|"
            u"saveImageToGallery(Ljava/lang/String;)V Image_Save.png|ExitGame()V|"
            u"setMultyTouchOn()V|setMultyTouchOff()V");
}

TEST_F(AndroidBridge, TheFileNameArrivesCharacterForCharacter) {
  // Beyond ASCII, and beyond the 16-bit range, where the JVM's modified UTF-8 differs from UTF-8.
  JniHostBridge bridge([] { return mainEnv(); });
  bridge.saveImageToGallery("Foto_\xC3\xA4\xE2\x82\xAC_\xF0\x9F\x90\xB6.png");
  EXPECT_EQ(takeCalls(),
            u"getInstance()Lcom/biscuit/game/AppActivity;|"
            u"saveImageToGallery(Ljava/lang/String;)V Foto_\u00E4\u20AC_\U0001F436.png");
  EXPECT_EQ(bridge.skippedCalls(), 0);
}

// A failed call leaves nothing pending, counts as skipped, and the very next call goes through.
struct Failure {
  const char* what;
  const char* hostClass;
  const char* throwIn;
  bool noInstance;
  std::vector<Op> ops;
  // What the host records before the failure (the same for every op of the row unless empty).
  std::u16string recorded;
};

const Failure kFailures[] = {
    {"missing class",
     "com/biscuit/game/NoSuchHost",
     nullptr,
     false,
     {std::begin(kAllOps), std::end(kAllOps)},
     u""},
    {"class name in dotted form",
     "com.biscuit.game.AppActivity",
     nullptr,
     false,
     {std::begin(kAllOps), std::end(kAllOps)},
     u""},
    {"empty class name", "", nullptr, false, {std::begin(kAllOps), std::end(kAllOps)}, u""},
    {"missing methods",
     "com/biscuit/game/BareHost",
     nullptr,
     false,
     {std::begin(kAllOps), std::end(kAllOps)},
     u""},
    // Wrong return type, wrong parameters, an instance method where a static one is called, and
    // getInstance returning Object rather than the host class.
    {"wrong signatures",
     "com/biscuit/game/MisshapenHost",
     nullptr,
     false,
     {std::begin(kAllOps), std::end(kAllOps)},
     u""},
    {"gallery method takes another type",
     "com/biscuit/game/MisshapenSaveHost",
     nullptr,
     false,
     {Op::SaveImage},
     u"getInstance()Lcom/biscuit/game/MisshapenSaveHost;"},
    {"null instance",
     kHost,
     nullptr,
     true,
     {Op::SaveImage},
     u"getInstance()Lcom/biscuit/game/AppActivity;"},
    {"getInstance throws",
     kHost,
     "getInstance",
     false,
     {Op::SaveImage},
     u"getInstance()Lcom/biscuit/game/AppActivity;"},
    {"OpenMoreGame throws", kHost, "OpenMoreGame", false, {Op::MoreGame}, u"OpenMoreGame()V"},
    {"saveImageToGallery throws",
     kHost,
     "saveImageToGallery",
     false,
     {Op::SaveImage},
     arrival(Op::SaveImage)},
    {"ExitGame throws", kHost, "ExitGame", false, {Op::ExitGame}, u"ExitGame()V"},
    {"setMultyTouchOn throws",
     kHost,
     "setMultyTouchOn",
     false,
     {Op::TouchOn},
     u"setMultyTouchOn()V"},
    {"setMultyTouchOff throws",
     kHost,
     "setMultyTouchOff",
     false,
     {Op::TouchOff},
     u"setMultyTouchOff()V"},
};

TEST_F(AndroidBridge, FailuresAreClearedAndSkippedAndTheNextCallWorks) {
  for (const Failure& f : kFailures) {
    for (Op op : f.ops) {
      SCOPED_TRACE(std::string(f.what) + ", " + opName(op));
      setHost(f.throwIn, f.noInstance);
      JniHostBridge failing(vm(), f.hostClass);
      run(failing, op);
      ASSERT_FALSE(env->ExceptionCheck()) << "exception left pending";
      EXPECT_EQ(failing.skippedCalls(), 1);
      EXPECT_EQ(takeCalls(), f.recorded);

      // The same call again, once the host is healthy, arrives in full.
      setHost(nullptr, false);
      JniHostBridge healthy(vm());
      run(healthy, op);
      EXPECT_EQ(takeCalls(), arrival(op));
      EXPECT_EQ(healthy.skippedCalls(), 0);
    }
  }
}

TEST_F(AndroidBridge, EveryReferenceMadeIsReleasedAndNoMethodRunsOnNull) {
  auto audited = [this](const char* hostClass, const char* throwIn, bool noInstance, Op op) {
    SCOPED_TRACE(std::string(hostClass) + ", " + (throwIn ? throwIn : "-") +
                 (noInstance ? ", no instance, " : ", ") + opName(op));
    setHost(throwIn, noInstance);
    {
      JniAudit audit(env);
      JniHostBridge bridge([&audit] { return audit.env(); }, hostClass);
      run(bridge, op);
      EXPECT_TRUE(audit.live.empty()) << audit.live.size() << " local references left";
      EXPECT_EQ(audit.nullReceivers, 0);
      EXPECT_EQ(audit.strayDeletes, 0);
    }
    takeCalls();
  };
  for (Op op : kAllOps) audited(kHost, nullptr, false, op);
  for (const Failure& f : kFailures) {
    for (Op op : f.ops) audited(f.hostClass, f.throwIn, f.noInstance, op);
  }
}

TEST_F(AndroidBridge, APendingExceptionFromElsewhereDoesNotStopTheCall) {
  jclass error = env->FindClass("java/lang/IllegalStateException");
  ASSERT_NE(error, nullptr);
  check("FindClass");
  env->ThrowNew(error, "left over");
  env->DeleteLocalRef(error);
  JniHostBridge bridge(vm());
  bridge.exitGame();
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(takeCalls(), u"ExitGame()V");
}

TEST_F(AndroidBridge, AThreadWithoutTheVmIsSkipped) {
  JniHostBridge noEnv([]() -> JNIEnv* { return nullptr; });
  JniHostBridge noVm(static_cast<JavaVM*>(nullptr));
  for (Op op : kAllOps) {
    run(noEnv, op);
    run(noVm, op);
  }
  EXPECT_EQ(noEnv.skippedCalls(), 5);
  EXPECT_EQ(noVm.skippedCalls(), 5);
  EXPECT_EQ(takeCalls(), u"");
}

// The leak check itself: -Xcheck:jni warns once live local references pass the frame's planned
// capacity, so a bridge that kept even one reference per call would be reported below.
TEST_F(AndroidBridge, TheVmReportsLeakedLocalReferences) {
  std::vector<jclass> kept;
  for (int i = 0; i < 100; ++i) {
    kept.push_back(env->FindClass(kHost));
    check("FindClass");
  }
  const std::string out = vmOutputSince(mark);
  for (jclass c : kept) env->DeleteLocalRef(c);
  EXPECT_NE(out.find("JNI local refs"), std::string::npos) << "the leak check saw nothing:\n"
                                                           << out;
  mark = vmOutputMark();
}

TEST_F(AndroidBridge, ManyCallsLeakNoLocalReferences) {
  JniHostBridge healthy(vm());
  JniHostBridge missingClass(vm(), "com/biscuit/game/NoSuchHost");
  JniHostBridge missingMethods(vm(), "com/biscuit/game/BareHost");
  for (int i = 0; i < 10000; ++i) {
    for (Op op : kAllOps) {
      run(healthy, op);
      run(missingClass, op);
      run(missingMethods, op);
    }
    if (i % 1000 == 0) takeCalls();  // keep the Java-side log small
  }
  setHost("saveImageToGallery", false);
  for (int i = 0; i < 2000; ++i) run(healthy, Op::SaveImage);  // thrown after every lookup
  setHost(nullptr, true);
  for (int i = 0; i < 2000; ++i) run(healthy, Op::SaveImage);  // null instance
  setHost(nullptr, false);
  takeCalls();
  EXPECT_EQ(healthy.skippedCalls(), 4000);
  EXPECT_EQ(missingClass.skippedCalls(), 50000);
  EXPECT_EQ(missingMethods.skippedCalls(), 50000);
  // TearDown fails the test on any VM warning, among them "JNI local refs: N, exceeds capacity".
}

TEST_F(AndroidBridge, EntryPointsStoreTheirFlags) {
  struct Row {
    bool unity, chartboost;
  };
  const Row rows[] = {{true, false}, {false, true}, {true, true}, {false, false}};
  jclass host = env->FindClass(kHost);
  check("FindClass");
  ASSERT_NE(host, nullptr);
  jmethodID report = env->GetStaticMethodID(host, "reportAds", "(Ljava/lang/String;ZZ)V");
  check("reportAds lookup");
  ASSERT_NE(report, nullptr);
  jstring library = env->NewStringUTF("biscuit_android_natives");
  check("NewStringUTF");
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.unity) + std::to_string(r.chartboost));
    canShowUnityAdsIOS = !r.unity;
    canShowCBAdsIOS = !r.chartboost;
    // Through the VM, which finds the entry points by their exported native-method names.
    env->CallStaticVoidMethod(host, report, library, jboolean(r.unity), jboolean(r.chartboost));
    check("reportAds");
    EXPECT_EQ(canShowUnityAdsIOS, r.unity);
    EXPECT_EQ(canShowCBAdsIOS, r.chartboost);
  }
  env->DeleteLocalRef(library);
  // Directly, with a true that is not 1: any non-zero byte counts as true.
  Java_com_biscuit_game_AppActivity_NeedToShowAdUnity(env, host, jboolean(2));
  Java_com_biscuit_game_AppActivity_NeedToShowAdChartboost(env, host, jboolean(2));
  EXPECT_TRUE(canShowUnityAdsIOS);
  EXPECT_TRUE(canShowCBAdsIOS);
  Java_com_biscuit_game_AppActivity_NeedToShowAdUnity(env, host, JNI_FALSE);
  Java_com_biscuit_game_AppActivity_NeedToShowAdChartboost(env, host, JNI_FALSE);
  EXPECT_FALSE(canShowUnityAdsIOS);
  EXPECT_FALSE(canShowCBAdsIOS);
  env->DeleteLocalRef(host);
}

TEST(AndroidBridgeText, Utf8ToUtf16DecodesTextAndReplacesMalformedBytes) {
  struct Row {
    const char* what;
    std::string in;
    std::u16string out;
  };
  const Row rows[] = {
      {"ascii", "Image_Save.png", u"Image_Save.png"},
      {"empty", "", u""},
      {"two, three and four bytes", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x90\xB6",
       u"\u00E4\u20AC\U0001F436"},
      {"embedded nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"stray continuation", "a\x80z", u"a\uFFFDz"},
      {"invalid lead byte", "\xFF", u"\uFFFD"},
      {"truncated at the end", "ok\xE2\x82", u"ok\uFFFD"},
      {"truncated before ascii",
       "\xF0\x9F"
       "a",
       u"\uFFFDa"},
      {"overlong", "\xE0\x80\xAF", u"\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
  };
  for (const Row& r : rows) EXPECT_EQ(utf8ToUtf16(r.in), r.out) << r.what;
}

}  // namespace
