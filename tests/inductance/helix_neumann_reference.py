# Independent check of tests/inductance/helix_neumann_test.cpp: the mutual
# inductance of the solenoid example's primary and secondary at elevation 0 by
# plain tensor Gauss-Legendre along both helices (12 nodes a quarter turn; the
# windings stand 3.75 in apart, so nothing near-singular). Prints
# 28.88046354880195 uH. Run: python3 helix_neumann_reference.py (2 s).
import math
def leggauss(n):
    xs=[];ws=[]
    for i in range(n):
        x=math.cos(math.pi*(i+0.75)/(n+0.5))
        for _ in range(100):
            p0,p1=1.0,x
            for k in range(2,n+1): p0,p1=p1,((2*k-1)*x*p1-(k-1)*p0)/k
            dp=n*(x*p1-p0)/(x*x-1); dx=p1/dp; x-=dx
            if abs(dx)<1e-15: break
        xs.append(x); ws.append(2/((1-x*x)*dp*dp))
    return xs,ws
def curve(r0,r1,z0,z1,turns,q,per):
    xs,ws=leggauss(q); span=2*math.pi*turns; n=math.ceil(turns*per); h=span/n
    dr=(r1-r0)/span; dz=(z1-z0)/span; out=[]
    for k in range(n):
        for x,w in zip(xs,ws):
            t=k*h+h/2*(1+x); r=r0+dr*t; c,s=math.cos(t),math.sin(t); ww=w*h/2
            out.append((r*c,r*s,z0+dz*t,(dr*c-r*s)*ww,(dr*s+r*c)*ww,dz*ww))
    return out
def M(A,B):
    tot=0.0
    for (x,y,z,a,b,c) in A:
        for (X,Y,Z,d,e,f) in B:
            tot+=(a*d+b*e+c*f)/math.sqrt((x-X)**2+(y-Y)**2+(z-Z)**2)
    return 1e-3*tot
cm=2.54
P=curve(6*cm,6*cm,0,4*cm,6,12,4)
S=curve(2.25*cm,2.25*cm,0,20*cm,300,12,4)
print("solenoid e0 M", M(P,S))
