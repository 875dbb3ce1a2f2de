// Implements a Java interface (a listener, a Runnable) on the game's native side: every call of
// the interface's methods goes to the native handler registered under `handle`, on the calling
// thread. A handle whose handler is gone answers nothing.
package org.snowball.bridge;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

public final class NativeProxy implements InvocationHandler {
    private final long handle;

    private NativeProxy(long handle) {
        this.handle = handle;
    }

    public static Object create(Class<?> iface, long handle) {
        return Proxy.newProxyInstance(iface.getClassLoader(), new Class<?>[] {iface}, new NativeProxy(handle));
    }

    @Override
    public Object invoke(Object proxy, Method method, Object[] args) {
        if (method.getDeclaringClass() == Object.class) {
            switch (method.getName()) {
                case "equals": return proxy == args[0];
                case "hashCode": return System.identityHashCode(proxy);
                default: return "NativeProxy#" + handle;
            }
        }
        invoke0(handle, method.getName(), args);
        return null;
    }

    private static native void invoke0(long handle, String method, Object[] args);
}
